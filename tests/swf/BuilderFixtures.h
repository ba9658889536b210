#pragma once

// Movies for the builder's tests, made in a few lines: a movie with one
// scene, symbols, shapes, styles and elements placed on frames.

#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "mordalen/MovieDesc.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class BuilderTest : public ::testing::Test
{
protected:
    void SetUp() override;

    // A solid fill of the colour word (alpha percent in the top byte).
    int SolidFill(uint32_t color);
    int Line(float width, uint32_t color = 0x64000000);
    // A rectangle shape with the fill and line styles.
    int Rect(double l, double t, double r, double b, int fillId, int lineId = 0);
    // A symbol timeline of the kind, with one layer of one keyframe, listed
    // in the library.
    CTimelineModel* Symbol(int timelineKind, const CString& name);
    // A layer added below the timeline's other layers, with one keyframe.
    static CLayerModel& AddLayer(CTimelineModel& timeline, const CString& name, int type = CLayerModel::Normal);
    // The first keyframe of the timeline's first layer.
    static CFrameModel& FirstFrame(CTimelineModel& timeline);
    static CElementInst* Place(CFrameModel& frame, int refKind, int id, double x = 0.0, double y = 0.0);
    // Half a second of a 440 Hz tone, written as a 16-bit mono WAV file at
    // the path and taken into the library; the sound's id.
    int ToneSound(const std::string& wavPath);

    std::unique_ptr<CMovieModel> m_movie;
    CTimelineModel* m_scene = nullptr;
};

// The dictionary record of a character id.
template <class T>
const T& Character(const CMovieDesc& description, int id)
{
    return static_cast<const T&>(*description.m_header->m_dictionary.at(size_t(id - 1)));
}
