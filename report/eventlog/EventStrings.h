#pragma once

#include <string>

#include "common/Map.h"

// The words of controller events: class, subclass and detail texts by code.
namespace YLMSDL_PRIVATE {

typedef Common::map<unsigned short, std::string, Common::less<unsigned short> > EventClassTable;
typedef Common::map<unsigned int, std::string, Common::less<unsigned int> > EventSubClassTable;
typedef Common::map<unsigned long long, std::string, Common::less<unsigned long long> > EventDetailTable;

// Keyed by the class code.
extern EventClassTable eventClassStrings;
// Keyed by eventSubClassKey.
extern EventSubClassTable eventSubClassStrings;
// Keyed by eventDetailKey.
extern EventDetailTable eventDetailStrings;

// Fills the three tables; a later call leaves them as they are.
void initEventStrings();

// (class << 16) | subclass.
unsigned int eventSubClassKey(unsigned short eventClass, unsigned short subclass);

// (class << 24) | (subclass << 16) | detail on 32 bits, widened with its sign: the
// class keeps only its low byte, OR-ed with the subclass's high byte.
unsigned long long eventDetailKey(unsigned short eventClass, unsigned short subclass, unsigned short detail);

// The table's text for the codes, or "" when there is no row.
std::string eventClassText(unsigned short eventClass);
std::string eventSubClassText(unsigned short eventClass, unsigned short subclass);
std::string eventSummaryText(unsigned short eventClass, unsigned short subclass, unsigned short detail);

}  // namespace YLMSDL_PRIVATE
