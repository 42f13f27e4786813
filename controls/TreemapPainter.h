// Draws the treemap into an off-screen picture: every tile's cushion, lit from the upper
// left so that each frame shows as a bulge, then the folders' names in their frames' top
// strips and the files' names where they fit.
#pragma once

#include "ChartLook.h"
#include "TreemapGeometry.h"

#include <QImage>
#include <QSize>

#include <vector>

// A transparent Size picture (at PixelRatio device pixels per pixel) of Tiles, laid out on
// Size with Frame.
QImage ComposeTreemap(const TChartTree& Tree, const std::vector<TTile>& Tiles, QSize Size,
                      const TTreeLook& Look, const TTreemapFrame& Frame, qreal PixelRatio = 1);

// The frame a treemap in Font leaves round its folders: room for a line of Font on top.
TTreemapFrame FrameFor(const QFont& Font);
