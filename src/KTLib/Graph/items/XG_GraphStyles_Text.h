#pragma once

// The styles that carry text: the annotation style (the parameters of a new
// annotation) and the editor style (page and paragraph settings of the
// rich-text editor), and the factory of all four style kinds.

#include "WI_RichView_Utils.h"
#include "XG_Annot_Param.h"
#include "XG_GraphStyles.h"

#include <memory>

class TGraphStyle_Annot : public TGraphStyle_Base
{
public:
    /// The parameters take the style name as their default text.
    explicit TGraphStyle_Annot(const QString& aName = QString());
    void StreamWriter(TWStreamer& S) const override;
    void StreamReader(TWStreamer& S) override;
    void Init_Base() override { FAnnot.Init(QString()); }
    void Assign_Compare(const TGraphStyle_Base& Source, const TGraphStyle_Base& Old, bool KeepNames) override;
    std::unique_ptr<TGraphStyle_Base> NewOfKind() const override { return std::make_unique<TGraphStyle_Annot>(); }

    TAnnotParamClass FAnnot;
};

class TGraphStyle_Editor : public TGraphStyle_Base
{
public:
    explicit TGraphStyle_Editor(const QString& aName = QString());
    void StreamWriter(TWStreamer& S) const override;
    void StreamReader(TWStreamer& S) override;
    /// Margins 25 mm (1 in), all header options, header and footer fonts
    /// the paragraph font at size 8, paper size 9 (1 for inches), portrait.
    void Init_Base() override;
    void Assign_Compare(const TGraphStyle_Base& Source, const TGraphStyle_Base& Old, bool KeepNames) override;
    /// Follows a rename of the layout style it names.
    void UpdateReferencedStyleNames(const TGraphStyle_Base& aGS) override;
    std::unique_ptr<TGraphStyle_Base> NewOfKind() const override { return std::make_unique<TGraphStyle_Editor>(); }

    TEditorGraphSetupRec FSetupGraph;
    TEditorPrintSetupRec FSetupPrint;
    TEditorParaParamClass FParaParam;
    TEditorBkgroundRec FBkground;
};

/// A style of kind 0 layout, 1 picture, 2 annotation or 3 editor (any other
/// kind raises EKTSystem 84): a copy of aSource's values with aSource as
/// ancestor name, or at its defaults without a source.
std::unique_ptr<TGraphStyle_Base> CreateGraphStyle(uint32_t aStyleType, const QString& aName,
                                                   const TGraphStyle_Base* aSource);
