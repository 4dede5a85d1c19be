/*
 * Fills an entry's widgets in two separate steps, header texts first, then floor area and picture,
 * and skips a widget that is unset.
 */
#include "start/Item.h"

#include <cstdio>

#include "engine/Texture2D.h"
#include "ui/RawImage.h"
#include "ui/Text.h"

void Item::Set(const Header& header) {
  _header = header;
  if (_name) _name->text = header.name.empty() ? kNoName : header.name;
  if (_address) _address->text = header.address;
  if (_date) _date->text = DateText(header.dateTime);
}

void Item::ShowDetails(double floorArea, std::shared_ptr<engine::Texture2D> thumbnail) {
  if (_area) _area->text = AreaText(floorArea);
  if (_thumbnail && thumbnail) _thumbnail->SetTexture(std::move(thumbnail));
}

std::string Item::DateText(const std::string& dateTime) {
  // The stored text is "YYYY-MM-DD hh:mm:ss"; the seconds tell a user nothing.
  return dateTime.size() >= 16 ? dateTime.substr(0, 16) : dateTime;
}

std::string Item::AreaText(double squareMetres) {
  // Negated so that NaN gives an empty text as 0 and negatives do; 12.84 gives "12.8 m²".
  if (!(squareMetres > 0.0)) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f m²", squareMetres);
  return text;
}
