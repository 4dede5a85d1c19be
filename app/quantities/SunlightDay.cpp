/*
 * Builds the day descriptions that the analysis runs on, taking dates and names of the two
 * standard days from SolarTerm.
 */
#include "quantities/SunlightDay.h"

namespace quantities {

SunlightDay SunlightDay::Dahan(int year, double hours) {
  SunlightDay d;
  d.key = SolarTerm::Key(StandardDay::Dahan);
  d.label = SolarTerm::Label(StandardDay::Dahan);
  d.date = SolarTerm::DateOf(StandardDay::Dahan, year);
  d.firstMinute = 8 * 60;
  d.endMinute = 16 * 60;
  d.threshold = hours;
  return d;
}

SunlightDay SunlightDay::Dongzhi(int year) {
  SunlightDay d;
  d.key = SolarTerm::Key(StandardDay::Dongzhi);
  d.label = SolarTerm::Label(StandardDay::Dongzhi);
  d.date = SolarTerm::DateOf(StandardDay::Dongzhi, year);
  d.firstMinute = 9 * 60;
  d.endMinute = 15 * 60;
  d.threshold = 1.0;
  return d;
}

// Keeps the default band of 0 to 1440 minutes and the threshold 0, so hasVerdict is false and pass
// stays unset.
SunlightDay SunlightDay::Chosen(std::chrono::year_month_day date) {
  SunlightDay d;
  d.key = "date";
  d.label = "指定日";
  d.date = date;
  return d;
}

}  // namespace quantities
