#pragma once

#include <QPointer>
#include <QWidget>

class BusyAnimation;
class QLabel;

// Please-wait window of searches and of screens loading their data; the caller writes the
// step into lblInformacao.
class TfScreenProgress_Informar : public QWidget
{
    Q_OBJECT
public:
    explicit TfScreenProgress_Informar(QWidget *owner = nullptr);

    BusyAnimation *JvGIFAnimatorProgresso;
    QLabel *lblInformacao;

public slots:
    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;
};

// The window that is showing, if any.
extern QPointer<TfScreenProgress_Informar> fScreenProgress_Informar;
