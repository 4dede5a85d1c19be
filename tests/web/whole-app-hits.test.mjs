// The whole room on an emulated phone with hit tests but no plane detection,
// as most Android phones are (whole-room.mjs).
import { wholeRoomTest } from './whole-room.mjs';

wholeRoomTest('the whole app on an emulated AR phone without plane detection: measured as on Linux, named, located and saved',
  { features: ['viewer', 'local', 'local-floor', 'hit-test', 'anchors', 'dom-overlay'] }, { untilSaved: true });
