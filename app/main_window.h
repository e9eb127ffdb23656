#pragma once
// The program's one window: the file list with Add, Remove, Clear and Convert/Cancel on the
// left, the output format, page range and output folder below it, and the page preview with
// its toolbar on the right. It owns the file entries and the converter and drives batches.
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "app/control_states.h"
#include "app/core/batch_control.h"
#include "app/core/converter.h"
#include "app/core/file_entry_list.h"
#include "app/preview_sessions.h"
#include "preview/area_analysis.h"

class FileListView;
class PreviewPane;
class ProgressBridge;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFont;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QTimer;
class QToolButton;
class QPushButton;
class UiServices;
class AboutDialog;
class AreaPreviewLayer;
class CAreaTool;
enum class AreaToolMode : int;
class UpdateDialog;
struct UpdateDialogSetup;

struct MainWindowOptions {
  UiServices* ui = nullptr;  // required; outlives the window
  // The converter's per-file driver; the document driver when empty.
  std::function<std::unique_ptr<JobDriver>()> makeDriver;
  // Adjusts the update check before it is made (tests trust their own key and server).
  std::function<void(UpdateDialogSetup&)> adjustUpdate;
};

class MainWindow final : public QWidget, public BatchWindow {
  Q_OBJECT
 public:
  static constexpr int kInitialWidth = 1028;
  static constexpr int kInitialHeight = 690;

  explicit MainWindow(const MainWindowOptions& options, QWidget* parent = nullptr);
  ~MainWindow() override;

  // Imports the files in order, then reports failures and locked files (Add and drop).
  void ImportFiles(const QStringList& paths);
  // Only names ending exactly in ".pdf" or ".PDF" are imported.
  void ImportDroppedNames(const QStringList& names);
  // Files named on the command line: names that are not PDF files, or not there, are refused
  // in one message, as Add refuses files it cannot read.
  void ImportCommandLineFiles(const QStringList& names);
  // Opens the list handed over by the previous start (language switch): the same files with
  // their page ranges, formats and options.
  void RestoreHandedOverList(const QString& path);
  // Asks for the password of the row with that 1-based number until it is right or cancelled.
  bool AskPassword(int number);
  void SwitchLanguage(int languageId);

  CFileEntryList& Entries() { return entries_; }
  // The previews of the files opened; a file's session is closed before it leaves the list.
  PreviewSessions& Previews() { return previews_; }
  FileListView* FileList() const { return fileList_; }
  bool IsConverting() const { return batch_ && batch_->IsConverting(); }
  // The session or a terminal asks the program to end: every window closes as if its user
  // closed it (a running conversion is cancelled first) and no restart waits.
  void EndOnRequest();
  // What the enable rules were last given.
  WindowFacts CurrentFacts() const;
  // The preview area: pane, scroll bars and the selected file's page view.
  PreviewPane* Preview() const { return previewPane_; }
  // Detects the tables of every page of the selected file under the progress dialog.
  void DetectTablesOnAllPages();

  // Command handlers, public so the menus, keys and tests reach the same code.
  void OnAdd();
  void OnRemove();
  void OnClear();
  void OnConvert();
  void OnCancelConvert();
  void OnFormatChange(int item);
  void OnOption();
  void OnOcrOption();
  void OnOpenFolder();
  void OnBrowseFolder();
  void OnHelpMenu();
  void OnAbout();
  void OnShowFaq();
  void OnCheckForUpdate();
  // Shows the advert picture saved at `path` on the preview's welcome screen, linked to `link`.
  void ShowAdvertPicture(const QString& path, const QString& link);
  UpdateDialog* UpdateWindow() const { return updateDialog_; }
  AboutDialog* AboutWindow() const { return aboutDialog_; }
  void OnListNotify(int row, int code);
  // The area tool of the preview and the area commands (main_window_areas.cpp): the mode
  // buttons and menu items, merge, split, delete, clear, detection, analyses and templates, by
  // their command numbers.
  CAreaTool& AreaTool();
  void SetAreaMode(AreaToolMode mode);
  void OnAreaCommand(int command);
  // Answers the template file for the template commands instead of the file dialog (tests).
  std::function<QString(bool save, bool currentPage)> chooseAreaTemplatePath;
  // The folder the template dialogs open in.
  QString AreaTemplateFolder() const;
  static constexpr const char16_t* kTemplateFolderSetting = u"TemplateDir";
  void UpdateControlStates() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // BatchWindow
  void ShowRowStatus(int row, EntryStatus status, const WString& text) override;
  void SelectRow(int row) override;
  void SetProgress(int percent) override;
  void ShowOutputFolderMissing() override;
  void ShowRowNote(int row, RowNoteKind kind, const WString& sentence) override;
  void ShowBatchSummary(const BatchSummary& summary) override;
  WString LoadString(int number) override;
  WString CancelledText() override;
  WString CauseText(FailureCause cause) override;

  void BuildControls();
  void BuildCommandButtons(const QFont& captionFont);
  void BuildWindowButtons();
  void BuildPageRow();
  void BuildAreaToolbar();
  void BuildPreview();
  // The preview area's widgets and their commands (main_window_preview.cpp).
  void BuildPreviewPane();
  void ConnectPreviewCommands();
  // PageUp/PageDown turn the preview's page and Home/End go to its first/last page while the
  // pointer is over the preview or it has the focus; true when the key was taken.
  bool TurnPreviewPageByKey(QObject* watched, QEvent* event);
  void ConnectAreaTool();
  void ApplyAreaToolStates(bool bordersTakeEffect, bool readOnly);
  void DisableCellButtons();
  void RecognizeTablesOnVisiblePage();
  void AnalyzeSelectedArea(AreaAnalysis analysis);
  void AnalyzeAllAreas(AreaAnalysis analysis);
  void RememberTemplateFolder(const QString& templatePath);
  QString ChooseTemplatePath(bool save, bool currentPage, const CFileEntry& entry);
  void SaveAreaTemplate(bool currentPage);
  void LoadAreaTemplate(bool currentPage);
  void BuildFileList();
  void BuildSettingGroups();
  void BuildFormatChoice();
  void BuildTextButtons(const QFont& captionFont);
  void BuildPageRangeChoice();
  void BuildProgressRow();
  // Names the control after its number and files it for Control(id).
  QWidget* Keep(QWidget* widget, int id);
  // Runs the handler (a member of this window or a function) when that button is clicked.
  template <typename Handler>
  void ConnectClick(int id, Handler handler);
  void PlaceControls();
  void PlaceWindowEdgeControls();
  void PlaceTextButtons();
  void PlacePageRangeChoice();
  // The file list takes the height the window gained; the settings panel below it moves down.
  int ListGrowth() const { return std::max(0, height() - kInitialHeight); }
  void PlaceListAndLowerPanel();
  void StartConverter();
  // The caption beside the progress bar: file, page and batch percentage of the running batch.
  void ShowConvertFigures(int row, float fraction);
  void SetUpUpdateCheck();
  void StartSilentUpdateCheck();
  void SetUpOutputFolder();
  void RememberOutputFolder();
  bool ImportOne(const QString& path, QString& errors, bool& anyLocked, int& firstRow);
  // The format and recognition a new file starts with: those applied to all files, else Word.
  void TakeAppliedSettings(CFileEntry& entry) const;
  // Whether the files just added that need a password ask for it at once.
  enum class LockedFiles { kAskPasswords, kLeaveLocked };
  void AfterImport(const QString& errors, bool anyLocked, int firstRow, LockedFiles locked);
  // Asks the password of every locked row from `firstRow` on; true when any stays locked.
  bool AskNewPasswords(int firstRow);
  void ShowLockedNotice();
  void ListBecameEmpty();
  // Marks the rows whose files are gone from the disk (and unmarks those that came back).
  void MarkMissingFiles();
  void ShowEntry(int number);
  void SetAllPagesForSelection();
  void OnPageRangeRadio(int id);
  void OnPageRangeChange();
  void OnPageRangeKillFocus();
  void SetPageRangeAll(CFileEntry& entry);
  void OpenRowOutput(CFileEntry& entry);
  bool EditTableOptions(CFileEntry& entry);
  bool EditTextOptions(CFileEntry& entry);
  bool EditEpubOptions(CFileEntry& entry);
  bool EditPictureOptions(CFileEntry& entry);
  void OpenWebPage(int command);
  QWidget* Control(int id) const;
  CFileEntry* FirstSelectedEntry() const;
  TableMethod TableDetectMethod() const;

  UiServices& ui_;
  MainWindowOptions options_;
  CFileEntryList entries_;
  // After the entries: the sessions read their files' rotations, so they go first.
  PreviewSessions previews_;
  std::unique_ptr<ProgressBridge> bridge_;
  std::unique_ptr<CConverter> converter_;
  std::unique_ptr<BatchControl> batch_;

  bool listEmpty_ = true;
  bool noUnlockedRow_ = false;
  bool restartPending_ = false;
  bool closeAfterBatch_ = false;
  // The window is closing once its batch ends: the batch's summary is not shown.
  bool closingAfterBatch_ = false;
  bool validatingRange_ = false;
  bool ocrApplyToAll_ = true;
  CFileEntry* currentEntry_ = nullptr;
  QString allPagesText_;
  QString partText_;

  // Window moving and the size grip.
  bool resizing_ = false;
  bool moving_ = false;
  QPoint lastMouse_;

  // Looks for files deleted from the disk while they are listed.
  QTimer* missingCheck_ = nullptr;
  std::map<int, QWidget*> controls_;
  // The controls below the file list with their tops in the window's first size.
  std::vector<std::pair<QWidget*, int>> lowerPanel_;
  FileListView* fileList_ = nullptr;
  QComboBox* formatList_ = nullptr;
  QCheckBox* applyToAll_ = nullptr;
  QRadioButton* allPages_ = nullptr;
  QRadioButton* somePages_ = nullptr;
  QLineEdit* pageRange_ = nullptr;
  QLabel* invalidMarker_ = nullptr;
  QLineEdit* outputFolder_ = nullptr;
  QProgressBar* progressBar_ = nullptr;
  QLabel* processLabel_ = nullptr;
  QLabel* pageCount_ = nullptr;
  QLineEdit* pageNumber_ = nullptr;
  QLabel* zoomLevel_ = nullptr;
  QWidget* preview_ = nullptr;
  PreviewPane* previewPane_ = nullptr;
  AreaPreviewLayer* areaLayer_ = nullptr;  // owned by the preview
  QGroupBox* groups_[3] = {};
  // Modeless, hidden until asked for; owned as children of the window.
  UpdateDialog* updateDialog_ = nullptr;
  AboutDialog* aboutDialog_ = nullptr;
};
