/*
 * Keeps the header, then fills whichever of the two text widgets are set.
 */
#include "start/Item.h"

#include "ui/Text.h"

void Item::Set(const Header& header) {
  _header = header;
  if (_name) _name->text = header.name.empty() ? kNoName : header.name;
  if (_address) _address->text = header.address.empty() ? kNoAddress : header.address;
}
