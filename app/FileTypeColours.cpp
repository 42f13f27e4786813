// FileTypeColour; see FileTypeColours.h.
#include "FileTypeColours.h"

QColor FileTypeColour(TFileType Type)
{
    // Eleven hues far enough apart to tell side by side, each mid-light so that the cushions'
    // shading and black labels read on a light theme and a dark one; "other" is grey.
    static constexpr QRgb kColours[kFileTypeCount] = {
        0x4E79A7, // images
        0xF28E2B, // video
        0xB07AA1, // audio
        0xE15759, // archives
        0x76B7B2, // databases
        0xEDC948, // logs
        0x59A14F, // documents
        0x9C755F, // code
        0xFF9DA7, // fonts
        0xA0CBE8, // mail
        0xBAB0AC, // other
    };
    return QColor::fromRgb(kColours[int(Type)]);
}
