#pragma once
// How a board test page writes the board's values and the state of its link.
#include "board/board_link.h"

#include <QString>
#include <array>
#include <cstdint>

// Seven two-digit upper-case hexadecimal numbers separated by single spaces.
QString FormatAnalogInputs(const std::array<std::uint8_t, 7>& values);
// Fixed point with two decimals and the system's decimal separator, no digit grouping.
QString FormatFrequency(double frequency);
// Tab caption of a board: "PID: " and the product id as four upper-case hex digits.
QString BoardPageCaption(std::uint16_t productId);
// The state of the link in words, English for languare 0, Russian for 1.
QString BoardLinkText(const BoardLink& link, int languare);
