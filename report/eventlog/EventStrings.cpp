/*
 * Builds three lookup tables of event texts from one static row table and answers class, subclass
 * and detail lookups from them. A row either names a class, when its subclass is NoSubClass, or
 * names a subclass with the detail texts under it. initEventStrings walks the rows once, sending
 * class rows to the class table and subclass rows and their details to the other two, keyed by
 * eventSubClassKey and eventDetailKey. The text functions build the same keys, so inserted codes
 * find their row. initEventStrings must run first: until then every lookup returns an empty
 * string.
 */
#include "report/eventlog/EventStrings.h"

#include <initializer_list>

namespace YLMSDL_PRIVATE {

// Shared by every caller; empty until initEventStrings fills them.
EventClassTable eventClassStrings;
EventSubClassTable eventSubClassStrings;
EventDetailTable eventDetailStrings;

namespace {

// A detail code and its summary text under one subclass.
struct DetailRow {
    unsigned short detail;
    const char* text;
};

// One subclass with its details; a class row is a subclass row without a subclass.
struct SubClassRow {
    unsigned short eventClass;
    int subclass;  // NoSubClass for the class's own row
    const char* text;
    // Given inline; an empty list adds only the subclass text.
    std::initializer_list<DetailRow> details;
};

// -1 lies outside every unsigned short code, so a class row cannot be taken for subclass 0x00.
const int NoSubClass = -1;

// Class codes 0x00 to 0x0D, each class row followed by its subclasses; every row goes into a keyed
// table. Detail codes need not be contiguous, as 0x50 and 0x51 under class 0x08 subclass 0x00
// show. Class 0x09 has no subclass rows, so its subclass and summary lookups give empty strings.
const SubClassRow EventRows[] = {
    {0x00, NoSubClass, "Event Notifier", {}},
    {0x00, 0x00, "Status", {{0x00, "No events."}, {0x01, "Disabled."}, {0x02, "Event timeout. No events to report."}}},
    {0x00, 0x01, "Error", {{0x00, "Queue overflow"}}},

    {0x01, NoSubClass, "Hot Plug", {}},
    {0x01, 0x00, "Physical Drive Change", {{0x00, "Removed."}, {0x01, "Inserted."}, {0x02, "Table overflow."}}},
    {0x01, 0x01, "Power Supply", {{0x00, "Removed."}, {0x01, "Inserted."}}},
    {0x01, 0x02, "Fan", {{0x00, "Removed."}, {0x01, "Inserted."}}},
    {0x01, 0x03, "UPS Status", {{0x00, "Removed."}, {0x01, "Connected."}}},
    {0x01, 0x04, "Redundant Ctlr", {{0x00, "Removed."}, {0x01, "Inserted."}}},
    {0x01, 0x05, "Non Disk", {{0x00, "Removed."}, {0x01, "Inserted."}}},
    {0x01, 0x06, "Storage Box or Cabling",
     {{0x00, "Removed."}, {0x01, "Inserted."}, {0x02, "IO module removed."}, {0x03, "IO module added."},
      {0x04, "Storage repaired."}, {0x05, "IO module repaired."}, {0x08, "Controller removed."},
      {0x09, "Controller inserted."}}},
    {0x01, 0x07, "Path Change", {{0x00, "Path removed."}}},
    {0x01, 0x08, "Battery Removed", {{0x00, "Removed."}, {0x01, "Inserted."}}},

    {0x02, NoSubClass, "Hardware", {}},
    {0x02, 0x00, "Cables", {}},
    {0x02, 0x01, "Memory", {}},
    {0x02, 0x02, "Fan", {{0x00, "Fan failed."}, {0x01, "Fan degraded."}, {0x02, "Fan OK."}}},
    {0x02, 0x03, "VRM", {{0x00, "VRM Removed."}, {0x01, "VRM Inserted."}, {0x02, "VRM Failed."}, {0x03, "VRM OK."}}},
    {0x02, 0x04, "Cache Module",
     {{0x00, "Disabled."}, {0x01, "Enabled."}, {0x02, "Missing."}, {0x03, "Failed."}, {0x04, "Cache missing."},
      {0x05, "Cache Module memory missing."}}},
    {0x02, 0x05, "SCSI Bus", {{0x00, "SCSI bus speed downshift."}}},
    {0x02, 0x06, "SAS Link",
     {{0x00, "Errors exceeded."}, {0x01, "Ctlr to external box."}, {0x02, "Ctlr to internal device."},
      {0x03, "Ctlr to on board expander."}, {0x04, "Expander to external box."},
      {0x05, "Expander to internal device."}, {0x06, "Box to box."}, {0x07, "Box to bay."},
      {0x08, "Ctlr to switch expander phy errors exceeded."}, {0x09, "Switch expander to box."},
      {0x0A, "Expander link down."}, {0x0B, "Expander link up."}}},
    {0x02, 0x07, "Redundant Cabling", {{0x00, "Unsupported redundant cabling configuration."}}},
    {0x02, 0x08, "Host Errors", {{0x00, "Excess PCI-E Errors."}}},
    {0x02, 0x09, "SCSI Enclosure Processor (SEP) Events",
     {{0x00, "Enclosure IO management module operational."}, {0x01, "Enclosure IO management module failed."},
      {0x02, "Enclosure IO management box failed."}}},

    {0x03, NoSubClass, "Environment", {}},
    {0x03, 0x00, "Temperature", {{0x00, "Temp limit."}, {0x01, "Temp warning."}, {0x02, "Temp OK."}}},
    {0x03, 0x01, "Power Supply", {{0x00, "PS error."}, {0x02, "PS OK."}}},
    {0x03, 0x02, "Chassis", {{0x00, "Door open."}, {0x02, "Door closed."}}},
    {0x03, 0x03, "AC Power", {{0x00, "AC failure."}, {0x01, "Battery low."}}},
    {0x03, 0x04, "Controller Temperature", {{0x00, "Temp limit."}, {0x01, "Temp warning."}, {0x02, "Temp OK."}}},

    {0x04, NoSubClass, "Physical Drive", {}},
    {0x04, 0x00, "Drive State",
     {{0x00, "Drive failed."}, {0x01, "Predictive failure."}, {0x02, "Drive offline."}, {0x03, "Drive online."},
      {0x04, "Drive at 0 percent usage left."}}},
    {0x04, 0x01, "Informational",
     {{0x00, "Error log update occurred."}, {0x01, "FW update recommended."}, {0x02, "Drive not supported."},
      {0x03, "Usage threshold exceeded."}}},
    {0x04, 0x02, "Physical Drive Drazel Authentication", {{0x00, "Authentication failed."}}},

    {0x05, NoSubClass, "Logical Drive", {}},
    {0x05, 0x00, "Status",
     {{0x00, "State change."}, {0x01, "Media replaced."}, {0x02, "Rebuild aborted due to read error."},
      {0x03, "Rebuild aborted due to write error."}, {0x04, "Rebuild completed with errors."}}},
    {0x05, 0x01, "Error", {{0x00, "IO fatal error."}, {0x01, "Read error during rebuild."}}},
    {0x05, 0x02, "Surface Analysis",
     {{0x00, "Initialization complete."}, {0x01, "Uncorrectable read error."},
      {0x02, "Uncorrectable error condition has ended."},
      {0x03, "Inconsistent data. Note: not valid for RAID 1, 1+0 volumes."},
      {0x04, "Inconsistent stripe in RAID6 volume has been repaired.Note: not valid for RAID 1, 1+0 volumes."},
      {0x05, "Inconsistent stripe in RAID4/5/6/40/50/60 volume has been repaired. Note: not valid for RAID 1, 1+0 "
             "volumes."},
      {0x06, "Parity initialization forced complete."}, {0x07, "Surface Analysis pass information."}}},
    {0x05, 0x03, "Snapshot Unit",
     {{0x00, "Unit created."}, {0x01, "Unit failed."}, {0x02, "Unit promoted."}, {0x03, "Unit detached."},
      {0x04, "Unit deleted."}, {0x05, "Possible corruption."}, {0x06, "Snapshot disabled."},
      {0x07, "Performing restore."}, {0x08, "Restore started."}, {0x09, "Restore aborted."}}},
    {0x05, 0x04, "Snapshot Resource Unit",
     {{0x00, "Unit OK."}, {0x01, "Unit failed."}, {0x02, "Approaching limit."}, {0x03, "Unit deleted."},
      {0x04, "Limit reached."}}},

    {0x06, NoSubClass, "Redundant Ctrl", {}},
    {0x06, 0x00, "Status", {{0x00, "Status change."}}},

    {0x07, NoSubClass, "Chim Adapter", {}},
    {0x07, 0x00, "Init State", {{0x00, "CHIM init state: failed."}}},
    {0x07, 0x01, "PAC State", {{0x00, "CHIM PAC state: failed."}}},
    {0x07, 0x02, "PAC Target", {{0x00, "PAC target removed."}, {0x01, "PAC target inserted."}}},

    {0x08, NoSubClass, "FC HBA/CISS", {}},
    {0x08, 0x00, "Path Mode Change",
     {{0x00, "Path active."}, {0x01, "Path standby."}, {0x50, "Path preferred active."},
      {0x51, "Path preferred standby."}}},
    {0x08, 0x01, "Path Status Change",
     {{0x00, "Path status OK."}, {0x01, "Path status Failed."}, {0x02, "Path status Degraded."}}},
    {0x08, 0x02, "HW Error", {{0x00, "FC parity error."}}},
    {0x08, 0x03, "Logical Drive", {{0x00, "New logical device."}, {0x01, "Logical device gone."}}},

    {0x09, NoSubClass, "LLPI", {}},

    {0x0A, NoSubClass, "License Key", {}},
    {0x0A, 0x00, "Almost Expired", {}},
    {0x0A, 0x01, "Expired", {}},

    {0x0B, NoSubClass, "Serial Output", {}},
    {0x0B, 0x00, "Data Available", {}},
    {0x0B, 0x01, "No Data", {}},

    {0x0C, NoSubClass, "FW Errors", {}},
    {0x0C, 0x00, "FW Lockup", {}},

    {0x0D, NoSubClass, "Controller Firmware", {}},
    {0x0D, 0x00, "Firmware", {{0x00, "Firmware Flashed"}}},
};

// Shared by the three lookups; a key with no row gives an empty string.
template <typename Table, typename Key>
std::string TextOf(Table& table, const Key& key)
{
    typename Table::const_iterator found = table.find(key);
    return found == table.end() ? std::string() : found->second;
}

}  // namespace

void initEventStrings()
{
    // Rows never change once filled, so a filled class table means all three are.
    if (!eventClassStrings.empty())
        return;
    for (const SubClassRow& row : EventRows) {
        if (row.subclass == NoSubClass) {
            // A class row adds only its class text; every class row above has an empty detail
            // list.
            eventClassStrings.insert(EventClassTable::value_type(row.eventClass, row.text));
            continue;
        }
        // Only non-negative subclass codes reach here, all below 0x10 in the rows above, so
        // narrowing keeps their value.
        const unsigned short subclass = static_cast<unsigned short>(row.subclass);
        // For class 0x02, subclass 0x06 the key is 0x00020006.
        eventSubClassStrings.insert(
            EventSubClassTable::value_type(eventSubClassKey(row.eventClass, subclass), row.text));
        for (const DetailRow& detail : row.details) {
            // For class 0x02, subclass 0x06, detail 0x0A the key is 0x0206000A; bit 31 is clear,
            // so it widens unchanged.
            eventDetailStrings.insert(EventDetailTable::value_type(
                eventDetailKey(row.eventClass, subclass, detail.detail), detail.text));
        }
    }
}

unsigned int eventSubClassKey(unsigned short eventClass, unsigned short subclass)
{
    // For class 0x01, subclass 0x08 this gives 0x00010008.
    return (static_cast<unsigned int>(eventClass) << 16) | subclass;
}

unsigned long long eventDetailKey(unsigned short eventClass, unsigned short subclass, unsigned short detail)
{
    // Built in 32 bits first: class 0x80, subclass 0x00, detail 0x01 gives 0x80000001.
    const unsigned int key = (static_cast<unsigned int>(eventClass) << 24) |
                             (static_cast<unsigned int>(subclass) << 16) | detail;
    const unsigned long long widened = key;
    // With bit 31 set, the upper 32 bits are filled with ones, so 0x80000001 becomes
    // 0xFFFFFFFF80000001; otherwise the value is zero-extended. Every class code in the rows is
    // below 0x80, so their keys take the second branch.
    return (key & 0x80000000u) != 0 ? (widened | 0xFFFFFFFF00000000ull) : widened;
}

std::string eventClassText(unsigned short eventClass)
{
    return TextOf(eventClassStrings, eventClass);
}

std::string eventSubClassText(unsigned short eventClass, unsigned short subclass)
{
    return TextOf(eventSubClassStrings, eventSubClassKey(eventClass, subclass));
}

std::string eventSummaryText(unsigned short eventClass, unsigned short subclass, unsigned short detail)
{
    // For class 0x01, subclass 0x00, detail 0x01 this gives "Inserted.".
    return TextOf(eventDetailStrings, eventDetailKey(eventClass, subclass, detail));
}

}  // namespace YLMSDL_PRIVATE
