// handles.h - the record each open dialog keeps beside its handle record,
// and the calls that give out and free a dialog's handles (handles.cpp).
// For the layer's core files; a control kind needs only layer.h.
#pragma once
#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace dialogkit {
struct DialogRec {
    int Handle = 0;                 // 0: the record is free
    std::vector<int> Members;       // its controls, in the order they were added
    std::unordered_set<int> Groups; // the groups of its radio buttons
    int Focus = 0, Default = 0, Cancel = 0;
    bool ClosePressed = false;    // the close box drawn held
    std::vector<uint8_t> Picture; // the dialog as drawn, row by row
};
DialogRec* DialogRecOf(int Dialog);
// A dialog's handle and record, 0 when the tables are full.
int NewDialogHandle(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, std::string_view Title);
// Frees the handles of the dialog and its controls, and its record.
void FreeDialogHandles(int Dialog);
int DialogOfHandle(int Handle);
// A free record for Dialog, null when MaxDialogs are open.
DialogRec* NewDialogRec(int Dialog);
void FreeDialogRec(int Dialog);
} // namespace dialogkit
