// The WebXR side of the browser's tracking service (WebXrTrackingService.h):
// asks for an immersive-ar session, then, once per XR frame, hands the
// module the viewer pose, the detected planes and the screen-centre hit
// test, and runs one app frame.

// The longest frame the app is told of: a slow device (or a software GPU)
// keeps the app's clock near real time down to 4 frames a second, and a
// pause (a tab in the background) does not jump it.
export const MAX_FRAME_SECONDS = 0.25;

// Answers, numbered as web::SessionAnswer.
export const Answer = { GRANTED: 1, NO_WEBXR: 2, AR_UNSUPPORTED: 3, REFUSED: 4, FEATURES_UNSUPPORTED: 5, FAILED: 6 };

// Whether this browser can give an immersive-ar session: 'yes', 'no-webxr' or 'no-ar'.
export async function arSupport() {
  if (!navigator.xr) return 'no-webxr';
  try {
    return (await navigator.xr.isSessionSupported('immersive-ar')) ? 'yes' : 'no-ar';
  } catch {
    return 'no-ar';
  }
}

// Asks for the session; call it from a user gesture. Resolves to
// { answer, session?, planeDetection }.
export async function requestArSession(overlayRoot) {
  const support = await arSupport();
  if (support === 'no-webxr') return { answer: Answer.NO_WEBXR };
  if (support === 'no-ar') return { answer: Answer.AR_UNSUPPORTED };
  try {
    const session = await navigator.xr.requestSession('immersive-ar', {
      requiredFeatures: ['hit-test'],
      optionalFeatures: ['local-floor', 'plane-detection', 'anchors', 'dom-overlay'],
      domOverlay: { root: overlayRoot },
    });
    const features = session.enabledFeatures;
    // A browser that does not list its features gets the benefit of the doubt.
    const planeDetection = features ? features.includes('plane-detection') : true;
    return { answer: Answer.GRANTED, session, planeDetection };
  } catch (e) {
    console.warn('halvorn: AR session refused: ' + e.name + ': ' + e.message);
    if (e.name === 'NotAllowedError' || e.name === 'SecurityError') return { answer: Answer.REFUSED };
    if (e.name === 'NotSupportedError') return { answer: Answer.FEATURES_UNSUPPORTED };
    return { answer: Answer.FAILED };
  }
}

// Runs a granted session: frames go to the module until the session ends.
export class XrDriver {
  constructor(module, session, gl, onFrame, onEnd) {
    this.module = module;
    this.session = session;
    this.gl = gl;
    this.onFrame = onFrame;  // (dtSeconds, framebuffer, [x, y, width, height]) => runs one app frame
    this.planeIds = new WeakMap();
    this.nextPlane = 1;
    this.lastTime = null;
    session.addEventListener('end', () => onEnd());
  }

  async start() {
    const s = this.session;
    await this.gl.makeXRCompatible?.();
    s.updateRenderState({ baseLayer: new XRWebGLLayer(s, this.gl) });
    try {
      this.space = await s.requestReferenceSpace('local-floor');
    } catch {
      this.space = await s.requestReferenceSpace('local');
    }
    const viewer = await s.requestReferenceSpace('viewer');
    this.hitSource = await s.requestHitTestSource({ space: viewer });
    s.requestAnimationFrame((t, f) => this.frame(t, f));
  }

  frame(time, frame) {
    this.session.requestAnimationFrame((t, f) => this.frame(t, f));
    const m = this.module;
    const dt = this.lastTime === null ? 1 / 60 : Math.min(MAX_FRAME_SECONDS, (time - this.lastTime) / 1000);
    this.lastTime = time;
    const pose = frame.getViewerPose(this.space);
    if (pose) {
      const p = pose.transform.position, q = pose.transform.orientation;
      const fov = (2 * Math.atan(1 / pose.views[0].projectionMatrix[5]) * 180) / Math.PI;
      m._halvorn_xr_frame(p.x, p.y, p.z, q.x, q.y, q.z, q.w, fov, pose.emulatedPosition ? 0 : 1);
      this.sendPlanes(frame);
      this.sendHits(frame);
    }
    // The app draws into the session's layer, at the view's viewport.
    const layer = this.session.renderState.baseLayer;
    const v = pose ? layer.getViewport(pose.views[0]) : null;
    this.onFrame(dt, layer.framebuffer, v ? [v.x, v.y, v.width, v.height] : [0, 0, layer.framebufferWidth, layer.framebufferHeight]);
  }

  sendPlanes(frame) {
    const planes = frame.detectedPlanes;
    if (!planes) return;
    const m = this.module;
    for (const plane of planes) {
      const pose = frame.getPose(plane.planeSpace, this.space);
      if (!pose) continue;
      let id = this.planeIds.get(plane);
      if (!id) {
        id = 'plane-' + this.nextPlane++;
        this.planeIds.set(plane, id);
      }
      const mat = pose.transform.matrix;
      const corners = new Float32Array(plane.polygon.length * 3);
      plane.polygon.forEach((pt, i) => {
        corners[3 * i] = mat[0] * pt.x + mat[4] * pt.y + mat[8] * pt.z + mat[12];
        corners[3 * i + 1] = mat[1] * pt.x + mat[5] * pt.y + mat[9] * pt.z + mat[13];
        corners[3 * i + 2] = mat[2] * pt.x + mat[6] * pt.y + mat[10] * pt.z + mat[14];
      });
      const bytes = corners.length * 4;
      const ptr = m._malloc(bytes);
      m.HEAPF32.set(corners, ptr >> 2);
      m.ccall('halvorn_xr_plane', null, ['string', 'string', 'number', 'number', 'number'],
        [id, String(plane.semanticLabel || ''), plane.orientation === 'vertical' ? 1 : 0, ptr, plane.polygon.length]);
      m._free(ptr);
    }
  }

  sendHits(frame) {
    if (!this.hitSource) return;
    for (const hit of frame.getHitTestResults(this.hitSource)) {
      const pose = hit.getPose(this.space);
      if (!pose) continue;
      const p = pose.transform.position, mat = pose.transform.matrix;
      // The hit pose's +y is the surface normal.
      this.module._halvorn_xr_hit(p.x, p.y, p.z, mat[4], mat[5], mat[6]);
    }
  }
}
