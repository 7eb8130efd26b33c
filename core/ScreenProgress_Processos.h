#pragma once

#include "core/upgrade/ReestruturarDBSql.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <functional>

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

    // The window's line and, under it, what the work is doing now, cut to the window's width.
    void informar(const QString &texto, const QString &etapa);

public slots:
    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;
};

// While it lives, the schema upgrade's progress is shown: `mostrar` writes the line of a report
// (Upgrade::progressLine) under its wait window's own. A change sent to the database shows as
// it starts (it may take long); the steps between changes at most ten times a second, each
// time with the pending events other than the user's, so the window paints and animates.
class EtapasDaReestruturacao
{
public:
    explicit EtapasDaReestruturacao(std::function<void(const QString &etapa)> mostrar);

private:
    void relatar(const Upgrade::Progress &progresso);

    std::function<void(const QString &)> m_mostrar;
    QElapsedTimer m_ultima;
    Upgrade::ProgressListener m_ouvinte;
};

// The window that is showing, if any.
extern QPointer<TfScreenProgress_Processos> fScreenProgress_Processos;
