// The program's icons for the windows, from the drawing in app/AppIconImage
// (on Windows, from the program's resources made of that drawing).
#include "ui/AppIcons.h"

#include <wx/bitmap.h>
#include <wx/image.h>

#include "app/AppIconImage.h"

namespace {

wxIcon DrawIcon(int size) {
    const std::vector<std::uint8_t> pixels = DrawAppIconRgba(size);
    wxImage image(size, size);
    image.InitAlpha();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * size + x) * 4];
            image.SetRGB(x, y, p[0], p[1], p[2]);
            image.SetAlpha(x, y, p[3]);
        }
    }
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(image));
    return icon;
}

}  // namespace

wxIcon LoadAppIcon(int id) {
    const int size = id == IDR_MAINFRAME ? 32 : id == IDI_SMALL_ICON ? 16 : 0;
    if (size == 0) return wxIcon();
#ifdef __WXMSW__
    // The program's resources carry the same drawing as an icon file.
    wxIcon resource;
    if (resource.LoadFile(wxString::Format("#%d", id), wxBITMAP_TYPE_ICO_RESOURCE, size, size))
        return resource;
#endif
    return DrawIcon(size);
}

wxIconBundle AppIconBundle() {
    wxIconBundle bundle;
    bundle.AddIcon(LoadAppIcon(IDR_MAINFRAME));
    bundle.AddIcon(LoadAppIcon(IDI_SMALL_ICON));
    return bundle;
}
