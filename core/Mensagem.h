#pragma once

#include <QDateTime>
#include <QDialog>
#include <QPointer>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

// The borderless message window of long operations: module title, main message, a secondary
// line, and optionally a gauge of the progress and an OK button. Callers set the texts, show
// it without modality and process events while they work.
class TfrmMensagem : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmMensagem(QWidget *owner = nullptr);

    QFrame *PainelMensagem;
    QPushButton *BBOK;
    QLabel *sLabelVias;
    QLabel *sLabel009Mens;
    QLabel *lblMensagem;
    QLabel *ImageInformacao;
    QProgressBar *Gauge;
    QLabel *ImageAtencao;

    // A warning: the message in the given point size on a yellow panel.
    void destacarAviso(int pontos);

    // When the last message window was created.
    static QDateTime lastCreatedAt();

public slots:
    void FormShow();
    void BBOKClick();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void FormCreate();
};

// The message window that is showing, if any.
extern QPointer<TfrmMensagem> frmMensagem;
