#pragma once

#include <QWidget>

class BusyAnimation;
class QLabel;

// The small wait window shown while several sales are written to the integration TXT: the
// NF-e mark and a running animation, centred on the screen.
class TfScreenProgress_IntegraNFe : public QWidget
{
    Q_OBJECT
public:
    explicit TfScreenProgress_IntegraNFe(QWidget *owner = nullptr);

    QLabel *imgNFe;
    BusyAnimation *JvGIFAnimatorProgresso;

    // Starts the animation and gives it a moment to be seen.
    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;
};
