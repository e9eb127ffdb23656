#pragma once
// The area tool on the page preview: the layer the preview hands its pointer events to and
// paints with. It owns the tool and its host in the main window, turns preview pixels into the
// tool's view points, shows the tool's cursors on the preview, draws each visible page's areas
// with the area painter and adds the area commands to the preview's context menu. The commands
// themselves are the main window's: this layer only remembers what the menu was prepared with.
#include <functional>

#include "app/area_host.h"
#include "app/pdf_preview.h"

class AreaPreviewLayer final : public PreviewAreaLayer {
 public:
  // `selectedEntry` answers the file of the first selected row; `dialogParent` owns the notices.
  AreaPreviewLayer(CPDFPreview& preview, std::function<CFileEntry*()> selectedEntry, UiServices& ui,
                   QWidget* dialogParent);

  CAreaTool& Tool() { return tool_; }
  MainWindowAreaHost& Host() { return host_; }
  // What the last context menu was prepared with: its page and the row and column offsets the
  // "Apply ..." commands use.
  const AreaContextMenu& MenuState() const { return menuState_; }
  // Follows the pointer after the view scrolled under a held left button.
  bool TrackDrag(QPoint point);

  bool OnLButtonDown(QPoint point) override;
  bool OnMouseDrag(QPoint point) override;
  bool OnMouseHover(QPoint point) override;
  bool OnLButtonUp(QPoint point) override;
  bool OnRButtonDown(QPoint point) override;
  // The second press of a double click counts as a press.
  bool OnDoubleClick(QPoint point) override;
  void Paint(QPainter& painter, int firstPage, int lastPage) override;
  void Reset() override;
  void AddContextMenuItems(QMenu& menu, QPoint point) override;

 private:
  CPDFPreview& preview_;
  MainWindowAreaHost host_;
  CAreaTool tool_;
  AreaContextMenu menuState_;
};

// The preview's cursor for one of the tool's cursors.
QCursor AreaToolCursor(AreaCursor cursor);
