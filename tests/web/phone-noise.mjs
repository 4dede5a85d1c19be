// A real phone's tracking errors for the emulated AR phone, as far as the
// emulator lets them in: each frame's hit points jittered in their plane
// (hitJitter, metres of standard deviation on each of the plane's axes) and
// off by the drift of the path the phone has walked (driftPerMetre, in one
// direction fixed by the seed). The emulator's planes and compass stay
// exact: its planes come from its own room, the compass from the browser's
// sensor override. The numbers repeat for the same seed and the same frames.
import { XRFrame } from 'iwer';

// mulberry32: a small seeded generator of numbers in [0, 1).
function generator(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

export function installPhoneNoise(noise, phone) {
  const jitter = noise.hitJitter ?? 0, drift = noise.driftPerMetre ?? 0;
  if (!(jitter > 0) && !(drift > 0)) return;
  const random = generator(noise.seed ?? 0);
  const gaussian = () => Math.sqrt(-2 * Math.log(1 - random())) * Math.cos(2 * Math.PI * random());
  const heading = 2 * Math.PI * generator((noise.seed ?? 0) ^ 0x9e3779b9)();
  let walked = 0;
  // What the app was given, for a test to read: hits moved, and the largest move.
  phone.noise = { hits: 0, largest: 0 };
  const setPose = phone.setPose;
  phone.setPose = (p, q) => {
    const d = phone.device.position;
    walked += Math.hypot(p[0] - d.x, p[1] - d.y, p[2] - d.z);
    setPose(p, q);
  };

  const results = XRFrame.prototype.getHitTestResults;
  XRFrame.prototype.getHitTestResults = function (source) {
    const off = drift * walked;
    return results.call(this, source).map((hit) => {
      const dx = jitter * gaussian(), dz = jitter * gaussian();
      return {
        getPose(space) {
          const pose = hit.getPose(space);
          if (!pose) return pose;
          const m = Float32Array.from(pose.transform.matrix);
          // The hit pose's x and z axes span its plane.
          for (let i = 0; i < 3; i++) m[12 + i] += dx * m[i] + dz * m[8 + i];
          m[12] += off * Math.sin(heading);
          m[14] += off * Math.cos(heading);
          const moved = Math.hypot(m[12] - pose.transform.matrix[12], m[13] - pose.transform.matrix[13],
            m[14] - pose.transform.matrix[14]);
          phone.noise.hits++;
          phone.noise.largest = Math.max(phone.noise.largest, moved);
          const position = { x: m[12], y: m[13], z: m[14], w: 1 };
          return { transform: { position, orientation: pose.transform.orientation, matrix: m }, emulatedPosition: false };
        },
        createAnchor: () => hit.createAnchor(),
      };
    });
  };
}
