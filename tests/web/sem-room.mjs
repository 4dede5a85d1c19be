// The synthetic room of the emulated AR phone, made from a world file of the
// simulated phone (assets/worlds/room.json), so that both phones measure the
// same room. The emulator knows rectangles only: a wall with an opening
// (the door) becomes the rectangles of its vertical strips. Each rectangle
// faces the room's inside, the side the emulator's hit tests see.

// World files are in the engine's left-handed space; WebXR's is right-handed.
const toXr = ([x, y, z]) => [x, y, -z];

// Quaternion (x, y, z, w) of the rotation whose columns are the unit axes ax, ay, az.
function quaternionOf(ax, ay, az) {
  const [m00, m10, m20] = ax, [m01, m11, m21] = ay, [m02, m12, m22] = az;
  const trace = m00 + m11 + m22;
  if (trace > 0) {
    const s = 0.5 / Math.sqrt(trace + 1);
    return { x: (m21 - m12) * s, y: (m02 - m20) * s, z: (m10 - m01) * s, w: 0.25 / s };
  }
  if (m00 > m11 && m00 > m22) {
    const s = 2 * Math.sqrt(1 + m00 - m11 - m22);
    return { x: 0.25 * s, y: (m01 + m10) / s, z: (m02 + m20) / s, w: (m21 - m12) / s };
  }
  if (m11 > m22) {
    const s = 2 * Math.sqrt(1 + m11 - m00 - m22);
    return { x: (m01 + m10) / s, y: 0.25 * s, z: (m12 + m21) / s, w: (m02 - m20) / s };
  }
  const s = 2 * Math.sqrt(1 + m22 - m00 - m11);
  return { x: (m02 + m20) / s, y: (m12 + m21) / s, z: 0.25 * s, w: (m10 - m01) / s };
}

const cross = (a, b) => [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]];

// One rectangle, centred on `centre`: `width` along the unit axis u (local
// x), `height` along local z, facing the unit normal `inside` (local -y,
// the side whose faces the emulator's hit tests see).
function entity(id, label, centre, u, width, height, inside) {
  const ay = inside.map((c) => -c);
  const az = cross(u, ay);  // right-handed (u, -inside, u x -inside)
  return {
    uuid: id,
    semanticLabel_META: label,
    locatable_META: { position: { x: centre[0], y: centre[1], z: centre[2] }, orientation: quaternionOf(u, ay, az) },
    bounded2D_META: { offset: { x: -width / 2, y: -height / 2 }, extent: { width, height } },
  };
}

// Rectangles covering a wall polygon given in (along, up) coordinates: one
// per vertical strip between neighbouring corner positions, split where the
// polygon leaves the strip's middle line (even-odd rule).
export function stripsOf(polygon) {
  const xs = [...new Set(polygon.map((p) => p[0]))].sort((a, b) => a - b);
  const rects = [];
  for (let i = 0; i + 1 < xs.length; i++) {
    const mid = (xs[i] + xs[i + 1]) / 2;
    const ys = [];
    for (let k = 0; k < polygon.length; k++) {
      const [ax, ay] = polygon[k], [bx, by] = polygon[(k + 1) % polygon.length];
      if ((ax < mid) !== (bx < mid)) ys.push(ay + ((mid - ax) / (bx - ax)) * (by - ay));
    }
    ys.sort((a, b) => a - b);
    for (let k = 0; k + 1 < ys.length; k += 2) rects.push({ x0: xs[i], x1: xs[i + 1], y0: ys[k], y1: ys[k + 1] });
  }
  return rects;
}

export function semRoomFrom(world) {
  const entities = [];
  for (const plane of world.planes) {
    const pts = plane.vertices.map(toXr);
    if (plane.kind !== 'wall') {
      const xs = pts.map((p) => p[0]), zs = pts.map((p) => p[2]);
      const x0 = Math.min(...xs), x1 = Math.max(...xs), z0 = Math.min(...zs), z1 = Math.max(...zs);
      entities.push(entity(plane.id, plane.kind === 'table' ? 'TABLE' : 'FLOOR', [(x0 + x1) / 2, pts[0][1], (z0 + z1) / 2],
        [1, 0, 0], x1 - x0, z1 - z0, [0, 1, 0]));
      continue;
    }
    // A wall: horizontal direction along it, and the inside (towards the room's middle).
    const a = pts[0];
    const far = pts.reduce((best, p) => (Math.hypot(p[0] - a[0], p[2] - a[2]) > Math.hypot(best[0] - a[0], best[2] - a[2]) ? p : best));
    const len = Math.hypot(far[0] - a[0], far[2] - a[2]);
    const u = [(far[0] - a[0]) / len, 0, (far[2] - a[2]) / len];
    let inside = [-u[2], 0, u[0]];
    if (inside[0] * -a[0] + inside[2] * -a[2] < 0) inside = inside.map((c) => -c);
    const local = pts.map((p) => [(p[0] - a[0]) * u[0] + (p[2] - a[2]) * u[2], p[1]]);
    stripsOf(local).forEach((r, i) => {
      const along = (r.x0 + r.x1) / 2;
      const centre = [a[0] + u[0] * along, (r.y0 + r.y1) / 2, a[2] + u[2] * along];
      entities.push(entity(plane.id + '-' + i, 'WALL_FACE', centre, u, r.x1 - r.x0, r.y1 - r.y0, inside));
    });
  }
  return { type: 'scene', version: 1, spatialEntities: entities };
}
