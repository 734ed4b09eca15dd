// NumberEdit; see number_edit.h.
#include "facette/number_edit.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "base/number_text.h"

namespace DUI {

void NumberEdit::Init() {
    MEdit::Init();
    // A minus sign is let through so that a negative entry can be seen and bounded by the page.
    static const QRegularExpression kSignedDigits("-?[0-9]*");
    if (QLineEdit* edit = LineEdit())
        edit->setValidator(new QRegularExpressionValidator(kSignedDigits, edit));
    SetAlignment(kAlignCenter);
}

int NumberEdit::GetNumber() const {
    return tarnwick::ParseLeadingInt(GetTitle());
}

void NumberEdit::SetNumber(int value) {
    SetTitle(std::to_string(value));
}

}  // namespace DUI
