// The emulated AR phone, bundled (esbuild) into a script the test puts into
// the page before any of the page's own: a WebXR runtime (iwer) posing as a
// phone (the package ships headset profiles only) with a synthetic room.
// window.halvornPhone moves it: setPose([x, y, z], {x, y, z, w}) in WebXR space.
import { XRDevice } from 'iwer';
import { SyntheticEnvironmentModule } from '@iwer/sem';
import { installPhoneNoise } from './phone-noise.mjs';

const PHONE = {
  name: 'Emulated AR phone',
  controllerConfig: undefined,
  supportedSessionModes: ['inline', 'immersive-ar'],
  supportedFeatures: ['viewer', 'local', 'local-floor', 'hit-test', 'plane-detection', 'anchors', 'dom-overlay'],
  supportedFrameRates: [60],
  isSystemKeyboardSupported: false,
  internalNominalFrameRate: 60,
  environmentBlendModes: { 'immersive-ar': 'alpha-blend' },
  interactionMode: 'screen-space',
  userAgent: navigator.userAgent,
};

// options: room (a synthetic environment), fovyDegrees, features and modes
// (to leave some out), refuse (the user refuses the session), noise (the
// world file's noise section: phone-noise.mjs says what of it applies).
window.installHalvornPhone = (options) => {
  const config = {
    ...PHONE,
    supportedFeatures: options.features ?? PHONE.supportedFeatures,
    supportedSessionModes: options.modes ?? PHONE.supportedSessionModes,
  };
  const device = new XRDevice(config, { fovy: (options.fovyDegrees * Math.PI) / 180, stereoEnabled: false });
  device.installRuntime({ forceInstall: true });
  device.installSEM(SyntheticEnvironmentModule);
  device.sem.loadEnvironment(options.room);
  // A browser refuses a session whose required features it lacks with a
  // NotSupportedError; the emulator throws a plain Error.
  // The emulator draws the session in an element of its own on top of the
  // page and has no DOM overlay: a phone shows the overlay's root over the
  // camera image, so the root is raised above the emulator's element while
  // the session runs.
  const request = navigator.xr.requestSession.bind(navigator.xr);
  navigator.xr.requestSession = (mode, init) => request(mode, init).then((session) => {
    const root = init?.domOverlay?.root;
    if (root) {
      const before = root.style.zIndex;
      root.style.zIndex = '100000';
      session.addEventListener('end', () => { root.style.zIndex = before; });
    }
    return session;
  }, (e) => {
    throw e instanceof DOMException ? e : new DOMException(e.message, 'NotSupportedError');
  });
  if (options.refuse) {
    navigator.xr.requestSession = () => Promise.reject(new DOMException('The user refused.', 'NotAllowedError'));
  }
  window.halvornPhone = {
    device,
    setPose(p, q) {
      device.position.set(p[0], p[1], p[2]);
      device.quaternion.set(q.x, q.y, q.z, q.w);
    },
  };
  if (options.noise) installPhoneNoise(options.noise, window.halvornPhone);
};
