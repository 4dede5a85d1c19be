// Draws a floor plan on a Canvas 2D context: one run of segments per group.
export function drawPlan(ctx, plan) {
  const { width, height } = plan;
  ctx.fillStyle = '#ffffff';
  ctx.fillRect(0, 0, width, height);
  const pts = plan.points;
  if (!pts.length) return;
  let minX = Infinity, maxX = -Infinity, minY = Infinity, maxY = -Infinity;
  for (const p of pts) {
    minX = Math.min(minX, p.x); maxX = Math.max(maxX, p.x);
    minY = Math.min(minY, p.y); maxY = Math.max(maxY, p.y);
  }
  const margin = 0.12 * Math.min(width, height);
  const scale = Math.min((width - 2 * margin) / Math.max(maxX - minX, 1e-3), (height - 2 * margin) / Math.max(maxY - minY, 1e-3));
  const sx = (x) => width / 2 + (x - (minX + maxX) / 2) * scale;
  const sy = (y) => height / 2 - (y - (minY + maxY) / 2) * scale;
  ctx.strokeStyle = '#222';
  ctx.lineWidth = Math.max(2, 0.12 * scale);
  let prev = null;
  for (const p of pts) {
    if (prev && prev.groupID === p.groupID) {
      ctx.beginPath();
      ctx.moveTo(sx(prev.x), sy(prev.y));
      ctx.lineTo(sx(p.x), sy(p.y));
      ctx.stroke();
    }
    prev = p;
  }
}
