// Writes the program's icon as PNG files for the desktop's icon theme, or as
// one Windows icon file for the program's resources:
//   cobaltrix-make-icons FOLDER
// makes FOLDER/SIZExSIZE/apps/cobaltrix.png for each usual size;
//   cobaltrix-make-icons --ico FILE
// makes FILE holding the sizes Windows asks for.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/AppIconImage.h"

namespace {

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
// Windows' small, large and extra-large icons, and the big one of Explorer's
// views, which is kept as PNG inside the icon file.
constexpr int kIcoSizes[] = {16, 24, 32, 48, 256};

void PutBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, const char (&type)[5],
              const std::vector<std::uint8_t>& data) {
    PutBigEndian32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const auto crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    PutBigEndian32(out, static_cast<std::uint32_t>(crc));
}

bool EncodePng(int size, const std::vector<std::uint8_t>& rgba, std::vector<std::uint8_t>& png) {
    // Every row starts with filter type 0 (none).
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < size; ++y) {
        raw.push_back(0);
        const auto row = rgba.begin() + static_cast<std::ptrdiff_t>(y) * size * 4;
        raw.insert(raw.end(), row, row + size * 4);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) !=
        Z_OK)
        return false;
    packed.resize(packedSize);

    png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutBigEndian32(header, static_cast<std::uint32_t>(size));  // width
    PutBigEndian32(header, static_cast<std::uint32_t>(size));  // height
    header.insert(header.end(), {8, 6, 0, 0, 0});  // bit depth, RGBA, deflate, filter, no interlace
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", {});
    return true;
}

void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// An icon image as Windows keeps it: a DIB header of twice the height, the
// colours bottom-up as blue, green, red, alpha, then the 1-bit mask (set
// where the icon is transparent), each row padded to four bytes.
std::vector<std::uint8_t> EncodeIconDib(int size, const std::vector<std::uint8_t>& rgba) {
    const std::uint32_t maskRow = ((static_cast<std::uint32_t>(size) + 31) / 32) * 4;
    const std::uint32_t imageBytes = (static_cast<std::uint32_t>(size) * 4 + maskRow) * size;
    std::vector<std::uint8_t> dib;
    PutLittleEndian(dib, 40, 4);                             // biSize
    PutLittleEndian(dib, size, 4);                           // biWidth
    PutLittleEndian(dib, size * 2, 4);                       // biHeight: colours and mask
    PutLittleEndian(dib, 1, 2);                              // biPlanes
    PutLittleEndian(dib, 32, 2);                             // biBitCount
    PutLittleEndian(dib, 0, 4);                              // biCompression: BI_RGB
    PutLittleEndian(dib, imageBytes, 4);                     // biSizeImage
    for (int i = 0; i < 4; ++i) PutLittleEndian(dib, 0, 4);  // resolution, palette
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            dib.insert(dib.end(), {p[2], p[1], p[0], p[3]});
        }
    }
    for (int y = size - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(maskRow, 0);
        for (int x = 0; x < size; ++x)
            if (rgba[(static_cast<std::size_t>(y) * size + x) * 4 + 3] == 0)
                row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        dib.insert(dib.end(), row.begin(), row.end());
    }
    return dib;
}

// An icon file: the directory of images, then the images.
bool EncodeIco(std::vector<std::uint8_t>& ico) {
    std::vector<std::vector<std::uint8_t>> images;
    for (const int size : kIcoSizes) {
        const std::vector<std::uint8_t> rgba = DrawAppIconRgba(size);
        std::vector<std::uint8_t> image;
        if (size >= 256) {
            if (!EncodePng(size, rgba, image)) return false;
        } else {
            image = EncodeIconDib(size, rgba);
        }
        images.push_back(std::move(image));
    }
    const std::size_t count = images.size();
    ico.clear();
    PutLittleEndian(ico, 0, 2);  // reserved
    PutLittleEndian(ico, 1, 2);  // type: icon
    PutLittleEndian(ico, static_cast<std::uint32_t>(count), 2);
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * count);
    for (std::size_t i = 0; i < count; ++i) {
        const int size = kIcoSizes[i];
        ico.push_back(static_cast<std::uint8_t>(size >= 256 ? 0 : size));  // width, 0 for 256
        ico.push_back(static_cast<std::uint8_t>(size >= 256 ? 0 : size));  // height
        ico.push_back(0);             // colour count: more than a palette
        ico.push_back(0);             // reserved
        PutLittleEndian(ico, 1, 2);   // planes
        PutLittleEndian(ico, 32, 2);  // bits per pixel
        PutLittleEndian(ico, static_cast<std::uint32_t>(images[i].size()), 4);
        PutLittleEndian(ico, offset, 4);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const auto& image : images) ico.insert(ico.end(), image.begin(), image.end());
    return true;
}

bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--ico") {
        std::vector<std::uint8_t> ico;
        return EncodeIco(ico) && WriteFile(argv[2], ico) ? 0 : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: cobaltrix-make-icons FOLDER | --ico FILE\n");
        return 2;
    }
    for (const int size : kSizes) {
        std::vector<std::uint8_t> png;
        if (!EncodePng(size, DrawAppIconRgba(size), png)) return 1;
        const std::string side = std::to_string(size);
        const std::filesystem::path folder =
            std::filesystem::path(argv[1]) / (side + "x" + side) / "apps";
        std::filesystem::create_directories(folder);
        if (!WriteFile(folder / "cobaltrix.png", png)) return 1;
    }
    return 0;
}
