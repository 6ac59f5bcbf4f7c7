#pragma once
// Everything a result mesh shows, answers and saves, as one list of
// numbers: two meshes with equal lists draw, read out and save the same
// map. A corner is named by its point's place in the point list, not by
// the point's identifier (every point made gets a new one).
#include "KP_VenueContour_Mesh.h"

#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <unordered_map>
#include <vector>

inline std::vector<double> MeshTestImage(const TVenueContours& aMesh)
{
    std::vector<double> r;
    const auto add = [&r](const T3Vector& p) { r.insert(r.end(), {p.x, p.y, p.z}); };
    const auto addTri = [&add](const TTriRec& t) {
        for (int k = 0; k < 3; ++k) add(t[k]);
    };
    const auto addText = [&r](const QString& s) {
        r.push_back(double(s.size()));
        for (const QChar c : s) r.push_back(c.unicode());
    };
    r.insert(r.end(), {aMesh.Get_EdgeLength(), double(aMesh.Get_NumBiFu())});
    const TObjListOf<TVenueContourElement>& org = aMesh.Get_OrgElements();
    r.push_back(org.Count());
    for (int32_t i = 0; i < org.Count(); ++i) {
        r.push_back(org.Get(i)->Get_OrgElementIndex());
        addTri(org.Get(i)->Get_Tri());
    }
    std::unordered_map<const TVenueContourPoint*, int32_t> place;
    r.push_back(aMesh.Get_Points().Count());
    for (int32_t i = 0; i < aMesh.Get_Points().Count(); ++i) {
        const TVenueContourPoint* p = aMesh.Get_Point(i);
        place[p] = i;
        add(p->P0);
        r.insert(r.end(), {p->FieldValue, p->IsValid ? 1.0 : 0.0});
    }
    r.push_back(aMesh.Get_WorkElements().Count());
    for (int32_t i = 0; i < aMesh.Get_WorkElements().Count(); ++i) {
        const TVenueContourElement* e = aMesh.Get_WorkElement(i);
        r.push_back(e->Get_OrgElementIndex());
        r.push_back(e->Get_OrgElement() != nullptr ? e->Get_OrgElement()->Get_OrgElementIndex() : -2);
        addTri(e->Get_Tri());
        for (int32_t j = 0; j < 3; ++j) {
            const TVenueContourPoint* p = e->Get_Point(j);
            r.push_back(p != nullptr ? place.at(p) : -1);
            // the identifier saved beside the corner names its point
            r.push_back(p != nullptr && e->Get_PointID(j) == p->ID ? 1 : 0);
        }
        r.insert(r.end(), {e->Get_MeanValue(), e->Get_Area(), double(e->Get_ImmersiveCountSpeakers().size())});
        r.push_back(double(e->Get_ContourObjects().size()));
        for (const TVenueContourObject& o : e->Get_ContourObjects()) {
            add(o.C.Color);
            addTri(o.C.Tri);
        }
    }
    r.push_back(aMesh.Get_ImmersiveCounts().Count());
    for (int32_t i = 0; i < aMesh.Get_ImmersiveCounts().Count(); ++i) {
        const TVenueImmersiveCountItem* l = aMesh.Get_ImmersiveCounts().Get(i);
        add(l->FCoord);
        add(l->FNormal);
        addText(l->FSystemLabels);
        r.insert(r.end(), {double(l->FDrawArrayBaseList.size()), double(l->FNumSystems)});
    }
    return r;
}

/// The two images equal bit for bit; else where they first differ.
inline void ExpectSameMeshImage(const std::vector<double>& a, const std::vector<double>& b)
{
    ASSERT_EQ(a.size(), b.size());
    const auto diff = std::mismatch(a.begin(), a.end(), b.begin(), [](double x, double y) {
        return std::bit_cast<uint64_t>(x) == std::bit_cast<uint64_t>(y);
    });
    EXPECT_TRUE(diff.first == a.end()) << "first difference at " << (diff.first - a.begin()) << ": "
                                       << (diff.first != a.end() ? *diff.first : 0) << " against "
                                       << (diff.first != a.end() ? *diff.second : 0);
}
