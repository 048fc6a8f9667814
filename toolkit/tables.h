// tables.h - walking the control tables and adding a window or button to
// one (tables.cpp).
#pragma once
#include <cstdint>
#include <string_view>

#include "dialogkit/toolkit.h"

namespace dialogkit {
// The last slot a walk bounded by Count may visit in a table of Slots
// records: Count itself, cut to the table (0 when Count is below 1).
inline int WalkBound(int16_t Count, int Slots) {
    if (Count < 1) return 0;
    return Count > Slots ? Slots : Count;
}

// Adds a created window or button in slot Count + 1 of Table: the count
// moved on, the control drawn by Draw with the pointer hidden, its
// rectangle and caption stored (State left as the slot had it) and shown to
// the machine by Show. Refused with nothing written or drawn when Count is
// already MaxControls or below 0.
void AddToTable(int16_t& Count, SlotTable<ControlRec, ControlSlots>& Table, int16_t X1, int16_t Y1,
                int16_t X2, int16_t Y2, std::string_view Caption,
                void (*Draw)(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2,
                             std::string_view Caption),
                void (*Show)(int Slot));
} // namespace dialogkit
