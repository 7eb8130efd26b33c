#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// "Desconto ou Acréscimo": the operation and the amount or percent of a discount or
// surcharge. The caller shows it modally, reads confirmou, the operation's index and valor().
class TFDescontoAcrescimo : public QDialog
{
    Q_OBJECT
public:
    explicit TFDescontoAcrescimo(QWidget *owner = nullptr);

    QComboBox *ComboOperacao;
    QLineEdit *EditEntrada;
    QPushButton *botaoConfirma;
    QPushButton *JvBitBtn1;
    bool confirmou = false;

    // The number typed (0 when the text is not one).
    double valor() const;

public slots:
    void botaoConfirmaClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
