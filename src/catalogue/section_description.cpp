#include "catalogue/section_description.h"

#include "shell/number_format.h"
#include "shell/texts.h"

namespace {

std::string codeField(int code, int width) {
    return intField(code, width) + " ";
}

std::string channelSize(const ChannelSection& c) {
    return fixedField(c.width, 5, 1) + "X" + fixedField(c.maxDepth, 5, 1);
}

} // namespace

std::string pipeSeriesName(const SectionCatalogue& tables, const PipeSection& pipe) {
    const PipeSeries* s = tables.seriesOf(pipe);
    return s ? s->name : std::string();
}

std::string describeSection(const SectionCatalogue& tables, int family, int code) {
    if (code < 1 || family < 0) {
        return {};
    }
    switch (static_cast<SectionFamily>(family)) {
    case SectionFamily::Ovoid:
        if (const auto* o = tables.ovoid(code)) {
            return std::string(texts::DescribeOvoid) + codeField(code, 2) + "=" + o->name;
        }
        break;
    case SectionFamily::Rectangular:
    case SectionFamily::Trapezoidal: {
        const auto f = static_cast<SectionFamily>(family);
        if (const auto* c = tables.channel(f, code)) {
            const auto prefix = f == SectionFamily::Rectangular ? texts::DescribeRectangular
                                                                : texts::DescribeTrapezoidal;
            return std::string(prefix) + codeField(code, 2) + " =" + channelSize(*c);
        }
        break;
    }
    case SectionFamily::Pipe:
        if (const auto* p = tables.pipe(code)) {
            return std::string(texts::DescribePipe) + codeField(code, 3) +
                   std::string(texts::DescribePipeName) + padRight(p->name, 10) + "  " +
                   pipeSeriesName(tables, *p);
        }
        break;
    case SectionFamily::Special:
        if (const auto* s = tables.specialSection(code)) {
            return std::string(texts::DescribeSpecial) + codeField(code, 2) + " =" + s->name;
        }
        break;
    }
    return {};
}
