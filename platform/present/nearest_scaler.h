// platform/present/nearest_scaler.h
// The picture scaled onto the screen by nearest texel: target pixel (x, y) of a w x h target
// takes source pixel (floor((2x + 1) W / 2w), floor((2y + 1) H / 2h)) of the W x H source,
// the texel under the target pixel's centre. Any sizes, up or down.
#pragma once

#include <platform/present/scaler.h>

#include <cstddef>
#include <cstdint>
#include <vector>

class TNearestScaler : public TScaler
{
public:
    // vectorised: scaling up where the CPU has AVX2, eight target pixels at a time, streamed
    // past the cache; false, or otherwise, a source column looked up per target pixel and
    // ordinary stores.
    TNearestScaler(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
                   bool vectorised = true);

    // The first target row that samples source row sourceRow or a later one; sourceHeight
    // gives targetHeight. Source rows [a, b) are seen in target rows
    // [firstTargetRow(a), firstTargetRow(b)), empty for rows a smaller target skips.
    int firstTargetRow(int sourceRow) const { return rowStart_[std::size_t(sourceRow)]; }
    // The same along a row.
    int firstTargetColumn(int sourceColumn) const
    {
        return columnStart_[std::size_t(sourceColumn)];
    }

    TArea targetArea(const TArea& source) const override;
    void scaleArea(const std::uint32_t* source, std::uint32_t* target, std::ptrdiff_t targetPitch,
                   const TArea& area) const override;

private:
    // Eight target pixels taken from the eight source pixels from base on.
    struct TGroup
    {
        std::int32_t base;
        std::int32_t lanes[8];
    };

    // Target columns [left, right) of a row; by groups, the groups they fall in.
    void scaleRow(const std::uint32_t* in, std::uint32_t* out, int left, int right) const;
    void streamRowByGroups(const std::uint32_t* in, std::uint32_t* out, int left, int right) const;

    int sourceWidth_;
    int targetWidth_;
    int targetHeight_;
    std::vector<int> rowSource_;    // per target row
    std::vector<int> rowStart_;     // per source row, and one past the last
    std::vector<int> columns_;      // source column per target column
    std::vector<int> columnStart_;  // per source column, and one past the last
    // For a row whose first pixel is p pixels short of a 32-byte boundary (p < 8), the
    // groups from target column p on: groups_[p * groupsPerPhase_] on. Empty without AVX2,
    // or when scaling down.
    std::vector<TGroup> groups_;
    int groupsPerPhase_ = 0;
};
