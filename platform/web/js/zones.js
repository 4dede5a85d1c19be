// Time zones through Intl for the module (IntlLocalClock.cpp).
const formats = new Map();

function format(zone) {
  let f = formats.get(zone);
  if (f === undefined) {
    try {
      f = new Intl.DateTimeFormat('en-US', {
        timeZone: zone, hourCycle: 'h23', year: 'numeric', month: 'numeric', day: 'numeric',
        hour: 'numeric', minute: 'numeric', second: 'numeric',
      });
    } catch {
      f = null;  // a zone the browser does not know
    }
    formats.set(zone, f);
  }
  return f;
}

export const Zones = {
  // Seconds east of UTC of `zone` at `utcSeconds`; -1e9 for an unknown zone.
  offset(zone, utcSeconds) {
    const f = format(zone);
    if (!f) return -1e9;
    const ms = Math.floor(utcSeconds) * 1000;
    const parts = {};
    for (const p of f.formatToParts(new Date(ms))) parts[p.type] = p.value;
    let year = Number(parts.year);
    if (parts.era === 'B' || parts.era === 'BC') year = 1 - year;
    const wall = Date.UTC(year, Number(parts.month) - 1, Number(parts.day), Number(parts.hour),
      Number(parts.minute), Number(parts.second));
    return Math.round((wall - ms) / 1000);
  },
  abbreviation(zone, utcSeconds) {
    try {
      const f = new Intl.DateTimeFormat('en-US', { timeZone: zone, timeZoneName: 'short' });
      const part = f.formatToParts(new Date(Math.floor(utcSeconds) * 1000)).find((p) => p.type === 'timeZoneName');
      return part ? part.value : 'UTC';
    } catch {
      return 'UTC';
    }
  },
  local() {
    return Intl.DateTimeFormat().resolvedOptions().timeZone || 'UTC';
  },
};
