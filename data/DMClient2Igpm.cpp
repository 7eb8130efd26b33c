// The monthly IGP-M of the second module: the latest month taken from the central bank and
// stored with its accumulated indexes, the readers of the stored months, and the receivables
// that still wait for this month's readjustment.
#include "data/DMClient2.h"

#include "data/DMClient.h"
#include "platform/Exceptions.h"
#include "platform/data/SqlConnection.h"
#include "platform/net/BC_IGPM.h"

namespace {

// Heads both compounding reads of the recording, the one over the year and the one over the twelve
// months.
const QString kTituloSomar = QStringLiteral("Somar IGP-M do Ano.");
const QString kTituloGravar = QStringLiteral("Gravar IGP-M do Mês.");

// Indexes compound from a base of 50: each month adds its percentage of the base so far.
double compor(double base, double indiceMes)
{
    // From 50, a month of 2 percent gives 51 and a following month of 1 percent gives 51.51. A
    // negative month lowers the base.
    return base + indiceMes * base / 100;
}

double percentual(double base)
{
    // Undoes the base: 51.51 gives 3.02 percent and an untouched 50 gives 0. Every accumulation
    // must start at 50, or the result here is wrong.
    return (base / 50 - 1) * 100;
}

// A month as a single count, so that months compare across years.
int mesCorrido(int ano, int mes)
{
    // December 2023 gives 24288 and January 2024 gives 24289, so neighbouring months differ by one
    // across the turn of the year. The twelve-month query repeats this formula in SQL and both
    // must stay equal.
    return ano * 12 + mes;
}

} // namespace

// Answers true when the month is stored at the end, whether it was inserted now or was there
// already.
bool TDMClient2::Gravar_IGPM_BancoCentral()
{
    int dia = 0, mes = 0, ano = 0;
    // The call returns the month's percentage and fills the day, month and year by reference.
    const double valor = TBC_IGPM::GetInstance()->getUltimoIGPM(dia, mes, ano);
    // Zeros left in the three numbers make no valid date, so an answer without a date stops here
    // before the database is touched.
    const QDate data(ano, mes, dia);
    if (!data.isValid()) {
        throw ConversionError(QStringLiteral("'%1/%2/%3' não é uma data válida (IGP-M).")
                                  .arg(dia, 2, 10, QLatin1Char('0'))
                                  .arg(mes, 2, 10, QLatin1Char('0'))
                                  .arg(ano, 4, 10, QLatin1Char('0')));
    }

    // The service answers the same month until the next one is published: a month already
    // stored keeps its row.
    ClientDataSet *ds = sds_Exec_2Camadas;
    // False covers both a month not found and a selection that failed; the dataset's state tells
    // them apart below.
    const bool guardado = openSelection(ds,
                                        QStringLiteral(" Select ANO,MES  From IGPM "
                                                       "  Where ANO = :pa0  and MES = :pa1 "),
                                        {ano, mes}, kTituloGravar);
    // A dataset left closed means the selection failed, so nothing is inserted on the strength of
    // an unanswered check.
    if (!ds->active())
        return false;
    ds->close();
    if (guardado)
        return true;

    // The year index compounds the stored months of the value's own year before it (a
    // December fetched in January belongs to the year before); the twelve-month index the
    // eleven calendar months before it.
    double baseAno = 50;
    // For January no month is smaller, so the base stays at 50 and the year index equals the
    // month's own. The order of rows does not matter, as the factors multiply.
    if (openSelection(
            ds,
            QStringLiteral(" select ID, MES, ANO, INDICE_MES, INDICE_ANO, INDICE_DOZEMESES"
                           " from IGPM   Where ANO = :pa0  and MES < :pa1 "),
            {ano, mes}, kTituloSomar)) {
        for (ds->first(); !ds->eof(); ds->next())
            baseAno = compor(baseAno, ds->fieldByName(QStringLiteral("INDICE_MES"))->asFloat());
    }
    ds->close();
    // The new month is not in the table yet, so its own percentage is added by hand after the
    // stored ones.
    baseAno = compor(baseAno, valor);

    double baseDozeMeses = 50;
    // For March 2024, counted as 24291, the range is 24280 to 24290, April 2023 to February 2024.
    // A month absent from the table simply adds nothing.
    if (openSelection(
            ds,
            QStringLiteral(" select ID, MES, ANO, INDICE_MES, INDICE_ANO, INDICE_DOZEMESES"
                           " from IGPM   Where (ANO * 12 + MES) Between :pa0 and :pa1 "
                           " Order By ANO, MES "),
            {mesCorrido(ano, mes) - 11, mesCorrido(ano, mes) - 1}, kTituloSomar)) {
        for (ds->first(); !ds->eof(); ds->next()) {
            baseDozeMeses =
                compor(baseDozeMeses, ds->fieldByName(QStringLiteral("INDICE_MES"))->asFloat());
        }
    }
    ds->close();
    baseDozeMeses = compor(baseDozeMeses, valor);

    // The registration date stored is the one given by the service, not today's. No ID is set by
    // the statement, yet the readers below take the highest ID as the latest month, so ids must
    // grow in month order.
    return runStatement(QStringLiteral(" INSERT INTO IGPM (MES, ANO, INDICE_MES, INDICE_ANO,"
                                       "DT_CAD_IGPM,INDICE_DOZEMESES) "
                                       "  VALUES (:pa0, :pa1, :pa2, :pa3, :pa4, :pa5)  "),
                        {mes, ano, valor, percentual(baseAno), data, percentual(baseDozeMeses)},
                        kTituloGravar);
}

// --- readers of the stored months --------------------------------------------------------------

double TDMClient2::Pegar_IGPM_MesAno(int iMes, int iAno)
{
    // The value returned is the index accumulated in the year up to that month, not the month's
    // own percentage. An empty answer converts to 0, just like an index of zero.
    return selectValue(sds_Exec_2Camadas,
                       QStringLiteral(" Select ANO,MES,INDICE_MES,INDICE_ANO  From IGPM  "
                                      " Where ANO = :pa0  and MES = :pa1 "),
                       {iAno, iMes}, QStringLiteral("INDICE_ANO"),
                       QStringLiteral("Pegar IGP-M do Mês/Ano."))
        .toDouble();
}

double TDMClient2::Pegar_IGPM_AcumuladoDozeMeses(int iMes, int iAno)
{
    // Differs from the method above in the column alone: it returns the twelve months ending in
    // the given month, as computed when that month was stored.
    return selectValue(sds_Exec_2Camadas,
                       QStringLiteral(" Select ANO,MES,INDICE_MES,INDICE_ANO,INDICE_DOZEMESES "
                                      " From IGPM   Where ANO = :pa0  and MES = :pa1 "),
                       {iAno, iMes}, QStringLiteral("INDICE_DOZEMESES"),
                       QStringLiteral("Pegar IGP-M do Mês/Ano."))
        .toDouble();
}

double TDMClient2::Pegar_IGPM_Ultimos_12meses()
{
    // The latest month is the one with the highest ID, not the highest year and month. On an empty
    // table the maximum is null and becomes 0, which ends the method below.
    const int id =
        selectValue(sds_Exec_2Camadas, QStringLiteral(" Select Max(ID)as xID From IGPM  "), {},
                    QStringLiteral("XID"), QStringLiteral("Pegar Max IGP-M do 12 Meses."))
            .toInt();
    if (id == 0)
        return 0;
    return selectValue(sds_Exec_2Camadas,
                       QStringLiteral(" Select ANO,MES,INDICE_MES,INDICE_ANO,INDICE_DOZEMESES "
                                      " From IGPM   Where ID = :pa0 "),
                       {id}, QStringLiteral("INDICE_DOZEMESES"),
                       QStringLiteral("Pegar IGP-M acumulado 12 meses."))
        .toDouble();
}

double TDMClient2::Pegar_IGPM_Ultimo_MesAno(int &iMes, int &iAno)
{
    // Cleared first, so that 0/0 tells the caller no month was found.
    iMes = 0;
    iAno = 0;
    const int id =
        selectValue(sds_Exec_2Camadas, QStringLiteral(" Select Max(ID)as xID From IGPM  "), {},
                    QStringLiteral("XID"), QStringLiteral("Pegar Max IGP-M do Mês/Ano."))
            .toInt();
    if (id == 0)
        return 0;
    ClientDataSet *ds = sds_Exec_2Camadas;
    double indice = 0;
    if (openSelection(ds,
                      QStringLiteral(" Select ANO,MES,INDICE_MES,INDICE_ANO  From IGPM  "
                                     " Where ID = :pa0 "),
                      {id}, QStringLiteral("Pegar Último IGP-M do Mês/Ano."))) {
        // The fields are read while the dataset is open; the close below ends access to the row.
        // The index returned is the year's.
        iAno = ds->fieldByName(QStringLiteral("ANO"))->asInteger();
        iMes = ds->fieldByName(QStringLiteral("MES"))->asInteger();
        indice = ds->fieldByName(QStringLiteral("INDICE_ANO"))->asFloat();
    }
    ds->close();
    return indice;
}

double TDMClient2::Pegar_IGPM_Nao_Aplicado(int iMesUlt_Reajuste, int iAnoUlt_Reajuste)
{
    const QString titulo = QStringLiteral("Pegar IGP-M Não aplicado.");
    const int id = selectValue(sds_Exec_2Camadas,
                               QStringLiteral(" Select ID From IGPM   Where ANO = :pa0 "
                                              " and MES = :pa1 "),
                               {iAnoUlt_Reajuste, iMesUlt_Reajuste}, QStringLiteral("ID"), titulo)
                       .toInt();
    // A month that was never stored gives nothing, whatever came after it.
    if (id == 0)
        return 0;
    ClientDataSet *ds = sds_Exec_2Camadas;
    double base = 50;
    // Compounding starts with the given month itself and runs to the last stored one. With 2
    // percent for it and 1 percent for the next, the result is 3.02. Later months are found by ID,
    // not by date.
    if (openSelection(ds,
                      QStringLiteral(" Select ID,ANO,MES,INDICE_MES  From IGPM   Where ID >= :pa0 "
                                     " Order by ID "),
                      {id}, titulo)) {
        for (ds->first(); !ds->eof(); ds->next())
            base = compor(base, ds->fieldByName(QStringLiteral("INDICE_MES"))->asFloat());
    }
    ds->close();
    return percentual(base);
}

bool TDMClient2::Verifica_IGPM_Mes_Lancado()
{
    // The service's failure reaches the caller.
    int dia = 0, mes = 0, ano = 0;
    // Only the month and year are used; the percentage is dropped and nothing is stored.
    TBC_IGPM::GetInstance()->getUltimoIGPM(dia, mes, ano);
    return selectExists(sds_Exec_2Camadas,
                        QStringLiteral(" Select ANO,MES  From IGPM   Where ANO = :pa0 "
                                       " and MES = :pa1 "),
                        {ano, mes}, QStringLiteral("Verifica se IGP-M do Mês foi cadastrado."));
}

bool TDMClient2::Verifica_IGPM_Mes_Lancado_BaseLocal()
{
    // Takes the previous month from the clock, without asking the service. Going back from January
    // gives December of the year before, and 31 March falls back to the last day of February.
    const QDate anterior = agora().date().addMonths(-1);
    return selectExists(sds_Exec_2Camadas,
                        QStringLiteral(" Select ANO,MES  From IGPM   Where ANO = :pa0 "
                                       " and MES = :pa1 "),
                        {anterior.year(), anterior.month()},
                        QStringLiteral("Verifica se IGP-M do Mês foi cadastrado base local."));
}

bool TDMClient2::VerificaNecessidadeReajuste_IGPM()
{
    const QDate hoje = agora().date();
    // Keeps instalments with an open balance: 100 plus 2 of fine and 1 of interest, with 103 paid,
    // leaves 0 and is out. In March 2024 the last condition compares with the text '03/2024', so
    // those already marked with this month are left out.
    const QString complemento =
        QStringLiteral(" and (LAR.VALOR + LAR.TOTAL_MULTA + LAR.TOTAL_JUROS - LAR.TOTAL_DESCONTO"
                       " - LAR.TOTAL_PAGO) > 0 ")
        + QStringLiteral(" And LAR.ID_EMPRESA=%1").arg(DMClient->idEmpresa_DM)
        + QStringLiteral(" and LAR.LT_REAJUSTE_IGPM = 'S' ")
        + QStringLiteral(" and LAR.MES_ANO_REAJUSTE <> %1")
              .arg(QuotedStr(hoje.toString(QStringLiteral("MM/yyyy"))));
    // The setting changes only which client name is shown; the ordering below uses C.NOME either
    // way.
    const QString nome = configuracaoGeral("CONTA_RECEBER_VER_RAZAO") == QLatin1String("S")
                             ? QStringLiteral("RAZAO")
                             : QStringLiteral("NOME");
    // The answer is that of the selection itself, which takes the due date as its column and today
    // as its reference.
    return SelecionarLancamento_A_Receber_MesAno(
        QStringLiteral("LAR.DT_VENCIMENTO"), hoje, complemento,
        QStringLiteral(" Order By LAR.DT_VENCIMENTO,C.NOME"), nome);
}
