#pragma once

#include <cstdint>

// One row of the list from which the board-identifier and firmware-family tables are built.
// The board identifier is the 32-bit PCI subsystem identifier: subsystem vendor in the upper
// half, subsystem device in the lower.
struct BoardControllerRow {
    std::uint32_t boardId;
    const char* controllerName;
    const char* firmwareFamily;
};

constexpr unsigned int BOARD_CONTROLLER_ROW_COUNT = 129;

// In list order. A board identifier listed twice keeps the later row's name in the board
// table; the earlier name keeps its family.
extern const BoardControllerRow BoardControllerRows[BOARD_CONTROLLER_ROW_COUNT];
