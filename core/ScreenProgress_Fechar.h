#pragma once

#include <QPointer>
#include <QWidget>

class BusyAnimation;
class QLabel;

// The small window a screen shows while it closes.
class TfScreenProgress_Fechar : public QWidget
{
    Q_OBJECT
public:
    explicit TfScreenProgress_Fechar(QWidget *owner = nullptr);

    BusyAnimation *JvGIFAnimatorProgresso;
    QLabel *lblFechando;
    QLabel *lblAguarde;

public slots:
    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;
};

// The window that is showing, if any.
extern QPointer<TfScreenProgress_Fechar> fScreenProgress_Fechar;
