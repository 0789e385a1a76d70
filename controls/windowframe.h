// The frame both frameless windows are resized from: its width, what a point of it does, and the edges it moves.
#pragma once

#include <Qt>

// The sizing zone along a window's edges, and the game window's frame around its bar and page.
inline constexpr int kFrameWidth = 2;

// What a point of a window's frame does. The values are the classic
// non-client hit codes.
enum class FrameHit {
    None = 0,
    Caption = 2,
    Left = 10,
    Right = 11,
    Top = 12,
    TopLeft = 13,
    TopRight = 14,
    Bottom = 15,
    BottomLeft = 16,
    BottomRight = 17,
};

// The edges a system resize from `hit` moves; none for the caption and outside the frame.
Qt::Edges edgesOf(FrameHit hit);
