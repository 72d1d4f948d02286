// Writes the fuzz seeds into fuzz/seeds/<target>: small BMP and icon files of every kind the
// decoders read (from the byte builders the decoder tests use), JPEG files of the kinds the
// decoder reads, written by libjpeg, and settings.ini, list.txt and text samples as the program
// and people write them. Built in the fuzz build (VM_FUZZ) and run from the repository root:
//   cmake -S . -B build-fuzz -DVM_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang
//   cmake --build build-fuzz --target make_seeds && build-fuzz/fuzz/make_seeds

#include "core/text_encoding.h"
#include "tests/picture/bitmap_builders.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <functional>
#include <vector>

#include <jpeglib.h>

namespace {

using namespace vm::test;
using Rows = std::vector<std::vector<std::uint32_t>>;

const std::vector<QRgb> kPalette = {qRgb(255, 128, 0), qRgb(255, 255, 255), qRgb(255, 0, 0),   qRgb(0, 255, 0),
                                    qRgb(0, 0, 255),   qRgb(255, 255, 0),   qRgb(0, 255, 255), qRgb(255, 0, 255)};

Rows indices(int width, int height, int colours) {
    Rows rows(height, std::vector<std::uint32_t>(width));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) rows[y][x] = (x + 2 * y) % colours;
    }
    return rows;
}

Rows pixels(int width, int height, std::uint32_t seed) {
    Rows rows(height, std::vector<std::uint32_t>(width));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) rows[y][x] = seed * std::uint32_t(x * 7 + y * 13 + 1);
    }
    return rows;
}

std::vector<QRgb> palette(int entries) {
    return std::vector<QRgb>(kPalette.begin(), kPalette.begin() + entries);
}

QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray iconDib(int bits, const Rows& colour, bool withMask, std::vector<QRgb> table = {},
                   std::vector<std::uint32_t> masks = {}, std::uint32_t compression = BiRgb) {
    const int width = int(colour[0].size()), height = int(colour.size());
    QByteArray data = packRows(colour, bits);
    if (withMask) data += packRows(indices(width, height, 2), 1);
    return dibBytes({40, width, 2 * height, std::uint16_t(bits), compression, std::uint32_t(table.size()),
                     std::move(table), std::move(masks), data});
}

// libjpeg's defaults for a picture of that colour space, changed by adjust, then a pattern of
// soft gradients and hard edges so that every block has something to code.
QByteArray jpeg(J_COLOR_SPACE space, int components, const std::function<void(jpeg_compress_struct&)>& adjust) {
    constexpr int kWidth = 21, kHeight = 13;
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = kWidth;
    cinfo.image_height = kHeight;
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 60, TRUE);
    adjust(cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(std::size_t(kWidth * components));
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = int(cinfo.next_scanline);
        auto* sample = row.data();
        for (int x = 0; x < kWidth; ++x) {
            for (int c = 0; c < components; ++c) {
                const int edge = (x / 5 + y / 4 + c) % 2 ? 200 : 0;
                *sample++ = static_cast<unsigned char>((x * 11 + y * 7 * (c + 1) + edge) % 256);
            }
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(size));
    std::free(out);
    return bytes;
}

QByteArray crLf(const char* lines) {
    return QByteArray(lines).replace("\n", "\r\n");
}

void write(const char* folder, const char* name, const QByteArray& bytes) {
    const QString path = QStringLiteral("fuzz/seeds/") + QLatin1String(folder);
    QFile file(path + u'/' + QLatin1String(name));
    if (!QDir().mkpath(path) || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s/%s\n", folder, name);
        std::exit(1);
    }
}

// The decoder's seeds serve the block writer too, which takes the same files.
void writeJpegSeeds(const char* folder) {
    const auto none = [](jpeg_compress_struct&) {};
    write(folder, "baseline_420.jpg", jpeg(JCS_RGB, 3, none));
    write(folder, "baseline_444_optimized.jpg", jpeg(JCS_RGB, 3, [](jpeg_compress_struct& c) {
              c.comp_info[0].h_samp_factor = c.comp_info[0].v_samp_factor = 1;
              c.optimize_coding = TRUE;
          }));
    write(folder, "progressive.jpg", jpeg(JCS_RGB, 3, [](jpeg_compress_struct& c) { jpeg_simple_progression(&c); }));
    write(folder, "grayscale.jpg", jpeg(JCS_GRAYSCALE, 1, none));
    // libjpeg marks both with an Adobe marker, which tells readers that the inks are inverted.
    write(folder, "cmyk_adobe.jpg", jpeg(JCS_CMYK, 4, none));
    write(folder, "ycck_adobe.jpg",
          jpeg(JCS_CMYK, 4, [](jpeg_compress_struct& c) { jpeg_set_colorspace(&c, JCS_YCCK); }));
    write(folder, "cmyk_no_adobe.jpg",
          jpeg(JCS_CMYK, 4, [](jpeg_compress_struct& c) { c.write_Adobe_marker = FALSE; }));
    write(folder, "arithmetic.jpg", jpeg(JCS_RGB, 3, [](jpeg_compress_struct& c) { c.arith_code = TRUE; }));
    write(folder, "arithmetic_progressive.jpg", jpeg(JCS_RGB, 3, [](jpeg_compress_struct& c) {
              jpeg_simple_progression(&c);
              c.arith_code = TRUE;
          }));
    write(folder, "restart_markers.jpg", jpeg(JCS_RGB, 3, [](jpeg_compress_struct& c) { c.restart_interval = 1; }));
}

// settings.ini as the close writes it, in Windows-1251 and (for a text Windows-1251 cannot
// hold) in UTF-8, and as a person edits it by hand.
void writeSettingsSeeds() {
    const char* written =
        "[Settings]\nFont=Times New Roman\nColor=255\nFontSize=14\nLabelTop=40\nLabelLeft=35\n"
        "Image=/home/user/Фото/Отпуск 2007/IMG_0001.JPG\nDate=1\nDirPath=/home/user/Фото/Готово\n"
        "DirAdded=/home/user/Фото/Отпуск 2007/\nText=%1\nLevel=80\nHeight=555\nWidth=736\n\n"
        "[FontStyle]\nBold=1\nItalic=0\nUnderLine=1\n";
    write("settings", "windows1251.ini", vm::encodeText(QString::fromUtf8(crLf(written)).arg(u"Море, лето")));
    write("settings", "utf8.ini", vm::encodeText(QString::fromUtf8(crLf(written)).arg(u"Café «Ñandú» 東京 😀")));
    write("settings", "hand_edited.ini",
          "; comment\n  [ settings ]  \n font = \"  Arial  \" \ncolor=$FF00\nfontsize = -0x10\n"
          "LABELTOP=  +12\nlabelleft=99999999999\nText='\"quoted twice\"'\ntext=second\nLevel = \t75\n"
          "DirPath=\" /blanks inside quotes/ \"\nDate='0\n"
          "[Settings\nWidth=1\n\n[Other]\nHeight=7\n[settings]\nHeight=9\r"
          "[FontStyle]\r\nbold=yes\nItalic=\nUnderLine=0x1\n");
    write("settings", "utf8_bom.ini", "\xEF\xBB\xBF[Settings]\r\nText=\xC3\xA9t\xC3\xA9\r\nDate=0\r\n");
}

// list.txt as the program writes it, and as other programs or people leave it.
void writeListSeeds() {
    write("list", "windows1251.txt",
          vm::encodeText(QString::fromUtf8(crLf("/home/user/Фото/IMG_0001.JPG\n/home/user/Фото/Отпуск.bmp\n"))));
    write("list", "utf8.txt", vm::encodeText(QString::fromUtf8(crLf("/srv/Café/été.jpg\n/srv/東京/夜.jpeg\n"))));
    write("list", "mixed_line_ends.txt", "a.jpg\rb.jpg\nc.jpg\r\n\r\n\n d.jpg \r\re.jpg");
    constexpr char kWithNul[] = "one.jpg\r\ntwo\0.jpg\r\nthree.jpg\r\n";
    write("list", "nul_inside.txt", QByteArray(kWithNul, sizeof kWithNul - 1));
    write("list", "utf8_bom.txt", "\xEF\xBB\xBF/tmp/\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE.jpg\r\n");
}

// Byte strings for both readings: as a file's text and as UTF-16.
void writeTextSeeds() {
    write("text", "windows1251.bin", vm::encodeText(QStringLiteral(u"Привет, мир! № 5 — «ёЁ»")));
    write("text", "looks_like_utf8.bin", "\xD0\xA8\xD0\xA8");
    write("text", "utf8.bin", QStringLiteral(u"Grüße, 東京 😀").toUtf8());
    write("text", "utf8_bom.bin",
          "\xEF\xBB\xBF"
          "abc\xC3\xA9");
    const QString utf16 = QStringLiteral(u"\uFEFFПуть 😀 \u0098");
    write("text", "utf16.bin", QByteArray(reinterpret_cast<const char*>(utf16.utf16()), utf16.size() * 2));
}

}  // namespace

int main() {
    write("bmp", "core_4bit.bmp", bmpFile({12, 5, 3, 4, BiRgb, 0, palette(8), {}, packRows(indices(5, 3, 8), 4)}));
    write("bmp", "core_24bit.bmp", bmpFile({12, 3, 2, 24, BiRgb, 0, {}, {}, packRows(pixels(3, 2, 0x10203), 24)}));
    write("bmp", "os2v2_8bit.bmp", bmpFile({64, 5, 3, 8, BiRgb, 8, palette(8), {}, packRows(indices(5, 3, 8), 8)}));
    write("bmp", "os2v2_16_byte_header.bmp",
          bmpFile({16, 9, 2, 1, BiRgb, 0, palette(2), {}, packRows(indices(9, 2, 2), 1)}));
    write("bmp", "1bit.bmp", bmpFile({40, 9, 2, 1, BiRgb, 2, palette(2), {}, packRows(indices(9, 2, 2), 1)}));
    write("bmp", "2bit_no_count.bmp", bmpFile({40, 5, 2, 2, BiRgb, 0, palette(4), {}, packRows(indices(5, 2, 4), 2)}));
    write("bmp", "8bit_top_down.bmp",
          bmpFile({40, 5, -3, 8, BiRgb, 8, palette(8), {}, packRows(indices(5, 3, 8), 8, true)}));
    write("bmp", "rle8.bmp",
          bmpFile({40, 6, 3, 8, BiRle8, 8, palette(8), {}, bytesOf({3, 2, 0, 3, 4, 5, 6, 0, 0, 0, 2, 3,
                                                                    0, 2, 1, 0, 1, 7, 0, 0, 8, 1, 0, 1})}));
    write("bmp", "rle4.bmp",
          bmpFile({40, 7, 3, 4, BiRle4, 8, palette(8), {}, bytesOf({5,    0x23, 0, 2, 2, 0, 0, 0,    0, 3,
                                                                    0x45, 0x60, 0, 2, 1, 1, 2, 0x77, 0, 1})}));
    write("bmp", "16bit_555.bmp", bmpFile({40, 3, 2, 16, BiRgb, 0, {}, {}, packRows(pixels(3, 2, 0x1234), 16)}));
    write("bmp", "16bit_565_v3.bmp",
          bmpFile({56, 3, 2, 16, BiBitFields, 0, {}, {0xF800, 0x07E0, 0x001F}, packRows(pixels(3, 2, 0x4321), 16)}));
    write(
        "bmp", "16bit_4444_v3.bmp",
        bmpFile(
            {56, 3, 2, 16, BiBitFields, 0, {}, {0x0F00, 0x00F0, 0x000F, 0xF000}, packRows(pixels(3, 2, 0x1111), 16)}));
    write("bmp", "32bit.bmp", bmpFile({40, 3, 2, 32, BiRgb, 0, {}, {}, packRows(pixels(3, 2, 0x01020304), 32)}));
    write("bmp", "32bit_alpha_v4.bmp",
          bmpFile({108,
                   3,
                   2,
                   32,
                   BiBitFields,
                   0,
                   {},
                   {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
                   packRows(pixels(3, 2, 0x11223344), 32)}));
    write("bmp", "32bit_alphabitfields.bmp",
          bmpFile({40,
                   3,
                   2,
                   32,
                   BiAlphaBitFields,
                   0,
                   {},
                   {0xFF, 0xFF00, 0xFF0000, 0xFF000000},
                   packRows(pixels(3, 2, 0x0A0B0C0D), 32)}));
    write("bmp", "8bit_v5.bmp", bmpFile({124, 4, 2, 8, BiRgb, 8, palette(8), {}, packRows(indices(4, 2, 8), 8)}));

    const Rows argb = pixels(4, 3, 0x40302010);
    write("ico", "1bit.ico", icoFile({{9, 2, 1, iconDib(1, indices(9, 2, 2), true, palette(2))}}));
    write("ico", "4bit.ico", icoFile({{5, 3, 4, iconDib(4, indices(5, 3, 8), true, palette(8))}}));
    write("ico", "8bit.ico", icoFile({{5, 3, 8, iconDib(8, indices(5, 3, 8), true, palette(8))}}));
    write("ico", "24bit.ico", icoFile({{3, 2, 24, iconDib(24, pixels(3, 2, 0x10203), true)}}));
    write("ico", "32bit_alpha.ico", icoFile({{4, 3, 32, iconDib(32, argb, true)}}));
    write("ico", "32bit_no_mask.ico", icoFile({{4, 3, 32, iconDib(32, argb, false)}}));
    write("ico", "32bit_zero_alpha.ico", icoFile({{4, 3, 32, iconDib(32, pixels(4, 3, 0x00010203), true)}}));
    write("ico", "16bit_565.ico",
          icoFile({{3, 2, 16, iconDib(16, pixels(3, 2, 0x4321), true, {}, {0xF800, 0x07E0, 0x001F}, BiBitFields)}}));
    QImage rgba(4, 3, QImage::Format_ARGB32);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) rgba.setPixel(x, y, qRgba(60 * x, 80 * y, 200, 85 * x));
    }
    write("ico", "png_rgba.ico", icoFile({{4, 3, 32, png(rgba)}}));
    QImage grey(5, 2, QImage::Format_Grayscale8);
    grey.fill(128);
    write("ico", "png_grey.ico", icoFile({{5, 2, 8, png(grey)}}));
    write("ico", "png_text.ico",
          icoFile({{1, 1, 8,
                    kPngSignature + pngHeaderChunk(1, 1, 0) + pngChunk("tEXt", QByteArray("Comment\0hi", 10)) +
                        pngChunk("IDAT", storedZlib(bytesOf({0, 0x80}))) + pngChunk("IEND", {})}}));
    // Two 32-bit sizes whose product overflows: once found by fuzzing.
    write("ico", "png_size_overflow.ico",
          icoFile({{1, 1, 8,
                    kPngSignature + pngHeaderChunk(0xFFFFFFFF, 0xFFFFFFFF, 0) +
                        pngChunk("IDAT", storedZlib(bytesOf({0, 0x80}))) + pngChunk("IEND", {})}}));
    write("ico", "two_entries.ico",
          icoFile({{3, 2, 24, iconDib(24, pixels(3, 2, 0x10203), true)}, {4, 3, 32, iconDib(32, argb, true)}}));
    write("ico", "cursor.cur", icoFile({{5, 3, 0, iconDib(4, indices(5, 3, 8), true, palette(8))}}, 2));

    writeJpegSeeds("jpeg");
    writeJpegSeeds("jpeg_blocks");
    writeSettingsSeeds();
    writeListSeeds();
    writeTextSeeds();
    return 0;
}
