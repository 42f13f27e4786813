// Draws the rings chart into an off-screen picture: the folder shown as a disc in the ghost
// colour, each ring's segments in their nodes' fills (darker ring by ring outwards), outlined
// in black, then the labels that fit inside their segments.
#pragma once

#include "ChartLook.h"
#include "RingsGeometry.h"

#include <QImage>
#include <QSize>

// A transparent Size picture (at PixelRatio device pixels per pixel) of Layout.
QImage ComposeRings(const TChartTree& Tree, const TRingLayout& Layout, QSize Size,
                    const TTreeLook& Look, qreal PixelRatio = 1);

// The fill of a segment on Ring: the node's own fill, a little darker each ring outwards, so
// that a folder and what lies in it stay apart while sharing their colour.
QColor RingFill(QColor NodeFill, int Ring);
