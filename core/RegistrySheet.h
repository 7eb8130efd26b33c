#pragma once

#include "platform/report/Report.h"

#include <functional>

// The caption-and-value pairs of a registry's record sheet, laid out line by line on a band.
class RegistrySheet
{
public:
    explicit RegistrySheet(Report::Band &band) : m_band(band) {}

    // A caption (bold) followed by the value the function gives for the record.
    void pair(double x, double captionWidth, double width, const QString &caption,
              std::function<QString(const Report::Context &)> value);
    // The same for one field of the record.
    void pair(double x, double captionWidth, double width, const QString &caption, const char *field);
    // The street followed by ", <number>" when the record has a number.
    static QString enderecoComNumero(const Report::Context &c);
    void nextLine(double step = 6) { m_y += step; }
    double y() const { return m_y; }

private:
    Report::Band &m_band;
    double m_y = 2;
};
