// The simulated phone's keys, as in halvorn sim: W/S walk forwards and back
// (1.2 m a second), A/D step aside, Q/E phone down and up, the arrow keys
// turn the phone (left/right) and tilt it (up/down), Esc is the back key and
// P pauses and resumes the app. The pose starts where the default world
// puts the phone.
import { MAX_FRAME_SECONDS } from './xr-session.js';

export class SimulatedPhoneKeys {
  constructor(module) {
    this.module = module;
    this.pos = [0, 1.4, -0.6];
    this.yaw = 10;
    this.pitch = 35;
    this.held = new Set();
    this.paused = false;
  }

  start() {
    // Keys typed into a text element are the text's, not the phone's.
    const typing = (e) => e.target instanceof HTMLInputElement;
    addEventListener('keydown', (e) => {
      if (typing(e)) return;
      const key = e.key.toLowerCase();
      if (key === 'escape' && !e.repeat) this.module._halvorn_key(1);
      if (key === 'p' && !e.repeat) this.module._halvorn_pause((this.paused = !this.paused) ? 1 : 0);
      this.held.add(key);
    });
    addEventListener('keyup', (e) => {
      if (e.key === 'Escape' && !typing(e)) this.module._halvorn_key(0);
      this.held.delete(e.key.toLowerCase());
    });
    let last = performance.now();
    const tick = (t) => {
      requestAnimationFrame(tick);
      // By the time elapsed, as far as the app's clock follows it.
      this.step(Math.min(MAX_FRAME_SECONDS, (t - last) / 1000));
      last = t;
    };
    requestAnimationFrame(tick);
    this.send();
  }

  step(dt) {
    const k = this.held;
    if (k.size === 0) return;
    const speed = 1.2 * dt, turn = 60 * dt;
    const y = (this.yaw * Math.PI) / 180;
    const fwd = [Math.sin(y), 0, Math.cos(y)], right = [Math.cos(y), 0, -Math.sin(y)];
    const move = (v, s) => v.forEach((c, i) => (this.pos[i] += c * s));
    if (k.has('w')) move(fwd, speed);
    if (k.has('s')) move(fwd, -speed);
    if (k.has('d')) move(right, speed);
    if (k.has('a')) move(right, -speed);
    if (k.has('e')) this.pos[1] += speed;
    if (k.has('q')) this.pos[1] -= speed;
    if (k.has('arrowleft')) this.yaw -= turn;
    if (k.has('arrowright')) this.yaw += turn;
    if (k.has('arrowup')) this.pitch = Math.max(-89, this.pitch - turn);
    if (k.has('arrowdown')) this.pitch = Math.min(89, this.pitch + turn);
    this.send();
  }

  // Engine axes: yaw about y, then pitch about x (Euler order z, x, y).
  send() {
    const hy = (this.yaw * Math.PI) / 360, hp = (this.pitch * Math.PI) / 360;
    const sy = Math.sin(hy), cy = Math.cos(hy), sp = Math.sin(hp), cp = Math.cos(hp);
    this.module._halvorn_sim_pose(this.pos[0], this.pos[1], this.pos[2], cy * sp, sy * cp, -sy * sp, cy * cp);
  }
}
