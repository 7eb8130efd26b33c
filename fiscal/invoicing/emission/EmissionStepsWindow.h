#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class BusyAnimation;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;

// What the two emission windows (in-process and through the outside integrator) share: a white
// tool window whose steps (validate, sign, transmit, the tax authority's answer, the result)
// each show a caption and a running, done or failed mark, the document's access key below
// them, and the one pause between steps that lets the rows repaint.
class EmissionStepsWindow : public QDialog
{
    Q_OBJECT
public:
    ~EmissionStepsWindow() override;

    QLabel *ImageNFe = nullptr, *ImageNFCe = nullptr;
    BusyAnimation *JvGIFAnimatorProgresso = nullptr;
    QLabel *lbl_validar = nullptr, *img_validando = nullptr, *img_validado = nullptr,
           *img_validando_nao = nullptr;
    QLabel *lbl_assinar = nullptr, *img_assinando = nullptr, *img_assinado = nullptr,
           *img_assinar_nao = nullptr;
    QLabel *lbl_transmitir = nullptr, *img_transmitindo = nullptr, *img_transmitido = nullptr,
           *img_transmitir_nao = nullptr;
    QLabel *lbl_RespostaSEFAZ = nullptr, *img_Resposta = nullptr, *img_resposta_ok = nullptr,
           *img_resposta_nao = nullptr;
    QLabel *lbl_ok = nullptr, *img_ok = nullptr, *img_ok_nao = nullptr;
    QLabel *lbl_ChaveAcesso = nullptr;
    QLineEdit *EditChave = nullptr;

    // The one pause of the window's steps, so the rows repaint (tests make it instant).
    std::function<void(int)> Aguardar;

protected:
    EmissionStepsWindow(QWidget *owner, const QString &name, const QString &title);

    // A mark of a step (hidden until the step reaches it).
    static QLabel *marca(QWidget *pai, const QString &nome, const QString &simbolo,
                         const QString &cor);
    // A document's coloured tile (NF-e, NFC-e, DANFE, TXT).
    static QLabel *figura(QWidget *pai, const QString &nome, const QString &texto,
                          const QString &fundo);
    // The five steps' rows on the page, and the access key's row.
    QGridLayout *montarPassos(QWidget *pagina);
    QHBoxLayout *montarChave(QWidget *pagina);
    // estado: 0 running, 1 done, 2 failed; a step without a running mark passes null.
    void passo(QLabel *rotulo, const QString &texto, QLabel *rodando, QLabel *feito,
               QLabel *falhou, int estado);
};

// The access key's 44 digits, the "NFe" or "CFe" before them cut; empty for anything else,
// since the key becomes a file name and an event's chNFe.
QString chave44(const QString &texto);
