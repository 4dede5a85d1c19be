#pragma once
// Where the measuring controller takes its points from.

enum class OperationMode {
  aim = 0,     // from the aim reticle
  corner = 1,  // from the phone's own position, held at each corner
  choice = 2,  // taps select finished segments instead of measuring
  none = 3,    // declared, never entered
};
