#pragma once
// The main window's skin: its drawn controls made from the skin pictures, the frame painted
// from its pieces, and the window's shape with rounded top corners.
#include <QFont>
#include <QRegion>
#include <QString>

class BitmapProgressBar;
class FileListView;
class FlatGroupBox;
class HoverButton;
class IconCheckBox;
class QPainter;
class QWidget;
class RadioItem;
class SkinComboBox;

// A button showing its own strip picture (window, tool and help buttons), sized to one cell.
HoverButton* MakeStripButton(QWidget* parent, int controlId);
// A big command button: its strip picture with the caption drawn below the glyph.
HoverButton* MakeCaptionButton(QWidget* parent, int controlId, const QString& caption,
                               const QFont& font);
// A text button widened from the text-button frame to fit its caption.
HoverButton* MakeTextButton(QWidget* parent, const QString& caption, const QFont& font);
// Width of a text button for that caption.
int TextButtonWidth(const QString& caption, const QFont& font);
// The radio item's strip for a caption box of that size.
void SkinRadioItem(RadioItem& item, QSize captionBox, const QFont& font, int captionDrop);
void SkinCheckBox(IconCheckBox& box, const QFont& font, int captionDrop);
void SkinComboFaces(SkinComboBox& combo);
void SkinProgressBar(BitmapProgressBar& bar);
void SkinGroupBox(FlatGroupBox& box, const QFont& font);
// Gives the file list its skinned header and wraps it with the skinned scroll bars.
void SkinFileList(FileListView& list, const QFont& headerFont);

// Paints the window's frame for a window of that size.
// `listGrowth`: how much taller than at first the file list is; the settings panel below it
// moves down by as much.
void PaintWindowFrame(QPainter& painter, QSize size, int listGrowth = 0);
// The window's shape: the whole rectangle less the corners cut by the corner mask.
QRegion MainWindowShape(QSize size);
