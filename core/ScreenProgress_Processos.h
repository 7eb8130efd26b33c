#pragma once

#include <QPointer>
#include <QWidget>

class BusyAnimation;
class QLabel;

// Please-wait window of database restructuring and stock generation; the caller writes the
// step into lblInformacao.
class TfScreenProgress_Processos : public QWidget
{
    Q_OBJECT
public:
    explicit TfScreenProgress_Processos(QWidget *owner = nullptr);

    BusyAnimation *JvGIFAnimatorProgresso;
    QLabel *lblInformacao;

public slots:
    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;
};

// The window that is showing, if any.
extern QPointer<TfScreenProgress_Processos> fScreenProgress_Processos;
