/*
 * Holds the single registered service pointer; destroying that service clears it, while destroying
 * another one leaves the registration alone.
 */
#include "tracking/TrackingService.h"

namespace tracking {
namespace {
TrackingService* g_current = nullptr;
}  // namespace

TrackingService::~TrackingService() {
  if (g_current == this) g_current = nullptr;
}

TrackingService* TrackingService::Current() { return g_current; }
void TrackingService::SetCurrent(TrackingService* service) { g_current = service; }

}  // namespace tracking
