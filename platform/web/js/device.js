// The phone's sensors and system events in the browser, reported to the
// module: compass (deviceorientationabsolute), location (Geolocation API),
// network (navigator.onLine), the back key (the browser's back navigation),
// the app going to the background (page visibility), the camera's torch.
export class Device {
  constructor(module) {
    this.module = module;
    this.onOrientation = (e) => {
      // alpha turns counter-clockwise from north; the compass reads clockwise.
      if (e.absolute !== false && typeof e.alpha === 'number') this.module._halvorn_compass(360 - e.alpha);
    };
    this.watch = null;
  }

  // Reports the current state and follows the system events.
  start() {
    const m = this.module;
    m._halvorn_online(navigator.onLine ? 1 : 0);
    addEventListener('online', () => m._halvorn_online(1));
    addEventListener('offline', () => m._halvorn_online(0));
    document.addEventListener('visibilitychange', () => m._halvorn_pause(document.hidden ? 1 : 0));
    // The back key: a history entry of our own that the back navigation pops.
    history.pushState({ halvorn: true }, '');
    addEventListener('popstate', () => {
      m._halvorn_key(1);
      setTimeout(() => m._halvorn_key(0), 50);
      history.pushState({ halvorn: true }, '');
    });
  }

  // Whether the back camera has a torch, told to the module: looked up only
  // where the page may already use the camera (asking here would be a second
  // camera prompt beside the AR session's), on a track that stops at once.
  async probeTorch() {
    try {
      const permission = await navigator.permissions.query({ name: 'camera' });
      if (permission.state !== 'granted' || !navigator.mediaDevices?.getUserMedia) return;
      const stream = await navigator.mediaDevices.getUserMedia({ video: { facingMode: 'environment' } });
      const [track] = stream.getVideoTracks();
      const torch = !!(track && track.getCapabilities && track.getCapabilities().torch);
      stream.getTracks().forEach((t) => t.stop());
      this.module._halvorn_torch(torch ? 1 : 0);
    } catch (e) {
      console.warn('halvorn: no torch information (' + e.message + ')');
    }
  }

  compass(on) {
    if (on) addEventListener('deviceorientationabsolute', this.onOrientation);
    else removeEventListener('deviceorientationabsolute', this.onOrientation);
  }

  locationStart(timeoutMs) {
    const m = this.module;
    if (!navigator.geolocation) {
      m._halvorn_location_failed(0);
      return;
    }
    const ticket = (this.watch = {});
    navigator.geolocation.getCurrentPosition(
      (pos) => {
        if (this.watch !== ticket) return;
        const c = pos.coords;
        m._halvorn_location(c.latitude, c.longitude, c.altitude ?? 0, c.accuracy ?? 0, pos.timestamp / 1000);
      },
      (err) => {
        if (this.watch !== ticket) return;
        console.warn('halvorn: no location: ' + err.message);
        m._halvorn_location_failed(err.code === err.PERMISSION_DENIED ? 1 : 0);
      },
      { enableHighAccuracy: true, timeout: timeoutMs, maximumAge: 60000 });
  }

  locationStop() {
    this.watch = null;
  }
}
