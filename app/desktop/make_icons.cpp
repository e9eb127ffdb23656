// Writes the program's icon, drawn in code, as the PNG files of the desktop's icon theme:
// <folder>/hicolor/<n>x<n>/apps/brevik.png for every size a desktop asks for.
// Usage: brevik_make_icons <folder>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <cstdio>

#include "app/artwork.h"

namespace {

// The sizes of the freedesktop icon theme's fixed-size folders that menus and file managers use.
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: brevik_make_icons <folder>\n", stderr);
    return 2;
  }
  QGuiApplication app(argc, argv);
  const QString root = QString::fromLocal8Bit(argv[1]);
  for (int size : kIconSizes) {
    const QString folder = QStringLiteral("%1/hicolor/%2x%2/apps").arg(root).arg(size);
    const QString path = folder + QStringLiteral("/brevik.png");
    if (!QDir().mkpath(folder) || !DrawAppIcon(size).save(path, "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", path.toLocal8Bit().constData());
      return 1;
    }
  }
  return 0;
}
