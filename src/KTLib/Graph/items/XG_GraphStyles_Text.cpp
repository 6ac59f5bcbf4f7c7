/*
 * Implements the annotation and editor styles and creates styles of all four kinds. Both classes
 * stream the base part first and then their own versioned block, and readers must follow the
 * writers' order. Assign_Compare carries a changed parent style into a dependent one by comparing
 * the dependent's values with the parent's old ones, so that local changes survive. Init_Base
 * supplies the defaults that CreateGraphStyle uses when it has no source style.
 */
#include "XG_GraphStyles_Text.h"

#include "W_ProcsCanvas.h"
#include "W_Stream.h"
#include "XG_Style_Utils.h"

namespace {



void MergeText(const QString& aNew, const QString& aOld, QString& aTarget)
{
    // The target follows only while it still equals the old text, ignoring case. With old "Main"
    // and new "Wide", a target "main" becomes "Wide" while "Own" stays.
    if (aTarget.compare(aOld, Qt::CaseInsensitive) == 0) aTarget = aNew;
}

} // namespace

// ================================================================ annotation style

TGraphStyle_Annot::TGraphStyle_Annot(const QString& aName) : TGraphStyle_Base(gst_Annot, aName), FAnnot(aName) {}

void TGraphStyle_Annot::StreamWriter(TWStreamer& S) const
{
    TGraphStyle_Base::StreamWriter(S);
    S.WriteBegin(1);
    FAnnot.StreamWriter(S);
    S.WriteEnd();
}

void TGraphStyle_Annot::StreamReader(TWStreamer& S)
{
    TGraphStyle_Base::StreamReader(S);
    S.ReadBegin(1);
    FAnnot.StreamReader(S);
    S.ReadEnd();
}

void TGraphStyle_Annot::Assign_Compare(const TGraphStyle_Base& Source, const TGraphStyle_Base& Old, bool KeepNames)
{
    TGraphStyle_Base::Assign_Compare(Source, Old, KeepNames);
    const auto* src = dynamic_cast<const TGraphStyle_Annot*>(&Source);
    const auto* old = dynamic_cast<const TGraphStyle_Annot*>(&Old);
    // The parameters are merged only when both styles are annotation styles; otherwise just the
    // base part above has been merged.
    if (src && old) FAnnot.Assign_Compare(src->FAnnot, old->FAnnot, false);
}

// ================================================================ editor style

TGraphStyle_Editor::TGraphStyle_Editor(const QString& aName) : TGraphStyle_Base(gst_Editor, aName)
{
    FBkground.Color = clNone;
}

void TGraphStyle_Editor::Init_Base()
{
    const TMarginUnitTypes u = GlobalMarginUnit;
    FSetupGraph.Units = u;
    FSetupGraph.StyleName.clear();
    FBkground.Color = clNone;
    TEditorPrintSetupRec& P = FSetupPrint;
    P.Units = u;
    // With pixel units the margins and the paper size keep the values they had, since the defaults
    // below exist only for millimetres and inches.
    if (u != mu_Pixel) {
        const double m = u == mu_Millimeter ? 25.0 : 1.0;
        P.Margin_Left = P.Margin_Right = P.Margin_Top = P.Margin_Bottom = m;
        P.PaperSize = u == mu_Millimeter ? 9 : 1;
    }
    P.HeaderOptions = TEditorHeaderOptionSet{dho_DocTitle, dho_CompanyName, dho_HeaderLine, dho_Date,
                                             dho_Address,  dho_PageNumber,  dho_FooterLine};
    CopyEditorFontRec(FParaParam.FFont, P.FontHeader);
    // The size is set after the copy, which would otherwise bring in the paragraph font's size.
    // The same order holds for the footer.
    P.FontHeader.Size = 8;
    CopyEditorFontRec(FParaParam.FFont, P.FontFooter);
    P.FontFooter.Size = 8;
    P.PrinterName.clear();
    P.Orientation = 1;
    P.CompanyName.clear();
    P.Address1.clear();
    P.Address2.clear();
    P.GraphPrintItems =
        TGraphDoExtPaintSet{dxp_Annots, dxp_Marker, dxp_ProcWin, dxp_DrawLegends, dxp_CurveNames, dxp_ShowHeader};
}

void TGraphStyle_Editor::StreamWriter(TWStreamer& S) const
{
    TGraphStyle_Base::StreamWriter(S);
    S.WriteBegin(2);
    WriteEditorGraphSetupRec(FSetupGraph, S);
    WriteEditorPrintSetupRec(FSetupPrint, S);
    FParaParam.StreamWriter(S);
    WriteEditorBkgroundRec(FBkground, S);
    S.WriteEnd();
}

void TGraphStyle_Editor::StreamReader(TWStreamer& S)
{
    TGraphStyle_Base::StreamReader(S);
    const int32_t v = S.ReadBegin(2);
    ReadEditorGraphSetupRec(S, FSetupGraph);
    ReadEditorPrintSetupRec(S, FSetupPrint);
    FParaParam.StreamReader(S);
    // Blocks of version 1 hold no background record, so FBkground then keeps the value it had
    // before reading.
    if (v >= 2) ReadEditorBkgroundRec(S, FBkground);
    S.ReadEnd();
}

void TGraphStyle_Editor::Assign_Compare(const TGraphStyle_Base& Source, const TGraphStyle_Base& Old, bool KeepNames)
{
    TGraphStyle_Base::Assign_Compare(Source, Old, KeepNames);
    const auto* src = dynamic_cast<const TGraphStyle_Editor*>(&Source);
    const auto* old = dynamic_cast<const TGraphStyle_Editor*>(&Old);
    // The casts guard the merge: styles of another kind have none of the fields compared below.
    if (!src || !old) return;
    MergeField(src->FBkground.Color, old->FBkground.Color, FBkground.Color);
    FParaParam.Assign_Compare(src->FParaParam, old->FParaParam, false);
    MergeText(src->FSetupGraph.StyleName, old->FSetupGraph.StyleName, FSetupGraph.StyleName);
    // Short names for the three sides of the merge: n is the source's new value, o its old value
    // and t the value held here. Each field is decided on its own, so a style with its own company
    // name can still follow a changed address.
    const TEditorPrintSetupRec &n = src->FSetupPrint, &o = old->FSetupPrint;
    TEditorPrintSetupRec& t = FSetupPrint;
    MergeField(n.Margin_Left, o.Margin_Left, t.Margin_Left);
    MergeField(n.Margin_Right, o.Margin_Right, t.Margin_Right);
    MergeField(n.Margin_Top, o.Margin_Top, t.Margin_Top);
    MergeField(n.Margin_Bottom, o.Margin_Bottom, t.Margin_Bottom);
    MergeField(n.HeaderOptions, o.HeaderOptions, t.HeaderOptions);
    AssignCompareEditorFontRec(n.FontHeader, o.FontHeader, t.FontHeader);
    AssignCompareEditorFontRec(n.FontFooter, o.FontFooter, t.FontFooter);
    MergeText(n.PrinterName, o.PrinterName, t.PrinterName);
    MergeField(n.PaperSize, o.PaperSize, t.PaperSize);
    MergeField(n.Orientation, o.Orientation, t.Orientation);
    MergeText(n.CompanyName, o.CompanyName, t.CompanyName);
    MergeText(n.Address1, o.Address1, t.Address1);
    MergeText(n.Address2, o.Address2, t.Address2);
    AssignCompareExtPaintSet(n.GraphPrintItems, o.GraphPrintItems, t.GraphPrintItems);
}

void TGraphStyle_Editor::UpdateReferencedStyleNames(const TGraphStyle_Base& aGS)
{
    // The match uses the layout style's previous name, so FPrevStyleName must still hold it when
    // this is called. The comparison ignores case, and an empty reference stays empty.
    if (!FSetupGraph.StyleName.isEmpty() && aGS.Get_StyleType() == gst_Layout &&
        aGS.FPrevStyleName.compare(FSetupGraph.StyleName, Qt::CaseInsensitive) == 0)
        FSetupGraph.StyleName = aGS.FStylename;
}

// ================================================================ factory

std::unique_ptr<TGraphStyle_Base> CreateGraphStyle(uint32_t aStyleType, const QString& aName,
                                                   const TGraphStyle_Base* aSource)
{
    std::unique_ptr<TGraphStyle_Base> s;
    switch (aStyleType) {
    case gst_Layout: s = std::make_unique<TGraphStyle_Layout>(aName); break;
    case gst_Picture: s = std::make_unique<TGraphStyle_Picture>(aName); break;
    case gst_Annot: s = std::make_unique<TGraphStyle_Annot>(aName); break;
    case gst_Editor: s = std::make_unique<TGraphStyle_Editor>(aName); break;
    // Raises before anything is assigned, so callers with a kind from outside must test it first,
    // as the clipboard reader does.
    default: throw EKTSystem(84);
    }
    if (aSource) {
        s->Assign(*aSource, true);
        // Set after Assign, so that the ancestor is the source itself whatever Assign copied from
        // it.
        s->FAncestorName = aSource->FStylename;
    } else {
        s->Init_Base();
    }
    return s;
}
