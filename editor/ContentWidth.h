#pragma once

namespace tarvo::editor
{
// The logical width of the editor's content: the toolbar, every faceplate, the strip and the drawer
// span it, and the editor scales it to the window's width.
inline constexpr int contentWidth = 900;
inline constexpr float contentWidthF = (float) contentWidth;
} // namespace tarvo::editor
