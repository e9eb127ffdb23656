#pragma once
// A text that looks and acts like a web link: its own colour, the hand cursor over it, and a
// press anywhere in it hands its target to the opener it was given.
#include <QColor>
#include <QUrl>
#include <QWidget>
#include <functional>

class HyperLink : public QWidget {
  Q_OBJECT
 public:
  using Opener = std::function<bool(const QUrl&)>;

  HyperLink(const QString& text, const QUrl& target, Opener opener, QWidget* parent = nullptr);
  QString Text() const { return text_; }
  QUrl Target() const { return target_; }
  void SetText(const QString& text);
  QSize sizeHint() const override;

 signals:
  void Opened(bool ok);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QString text_;
  QUrl target_;
  Opener opener_;
  QColor color_{61, 90, 254};
};
