// The whole room on the emulated phone with plane detection (whole-room.mjs).
import { wholeRoomTest } from './whole-room.mjs';

wholeRoomTest('the whole app on the emulated AR phone with plane detection: measured as on Linux, named, located, saved and reopened', {});
