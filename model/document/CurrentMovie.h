#pragma once

// How the rest of the program reaches the movie being edited: free functions
// that start from the workspace's current movie and give null, 0 or false
// when there is none.

#include "model/geometry/FillRegion.h"
#include "model/movie/ModelList.h"
#include "platform/String.h"
#include "platform/Types.h"

#include <cstdint>
#include <set>

class CBitmapItem;
class CElementInst;
class CFillStyle;
class CFrameModel;
class CLayerModel;
class CLineStyle;
class CPathContour;
class CMovieModel;
class CSelEntry;
class CShapeModel;
class CTextField;
class CTimelineModel;

CMovieModel* GetCurrentMovie();
CTimelineModel* GetCurrentTimeline();
CLayerModel* GetCurrentLayer();
CLayerModel* SetCurrentLayer(int layerId);
CLayerModel* FindLayer(int layerId);
CFrameModel* FindFrame(int layerId, int frameNumber);
int GetFrameCount();
int GetCurrentFrame();
// The playhead of the current timeline to n, its previous place returned;
// the selection keeps only what frame n shows.
int SetCurrentFrame(int n);
// The selection after entries whose element is gone were dropped; null
// without a current timeline.
const CModelList<CSelEntry>* GetSelection();
void ClearSelection();
bool GetCurrentViewport(double* scrollX, double* scrollY, double* originX, double* originY, double* zoom,
                        int* rulerWidth);

CShapeModel* FindShape(int id);
CTextField* FindText(int id);
CElementInst* FindLibrarySymbol(int id);
// Bitmap fills may carry a negated id: the bitmap is the absolute value's.
CBitmapItem* FindBitmap(int id);
bool GetBitmapSize(int id, int* width, int* height);
CElementInst* FindLibrarySymbolFor(const CElementInst& element);
CFillStyle* FindFillStyle(int id);
CLineStyle* FindLineStyle(int id);
COLORREF GetCurrentFillColor();
int GetCurrentFillAlpha();
bool RemoveFillStyleIfUnused(int id);
bool RemoveLineStyleIfUnused(int id);
void InvalidateCurrentTimeline();
// Frame 1 of a symbol of the current movie (element kind 2, 3, 4 or 8) as
// contours: CTimelineModel::CollectContours with the arguments given; null
// for any other kind, a missing symbol, or a symbol already being built.
CPathContour* BuildSymbolContours(int elementKind, int id, CModelList<CPathContour>& contours, double* left,
                                  double* top, double* right, double* bottom, int* allowance,
                                  CFillRegionList* regions);
// The image files the program reads, by extension (lower case).
inline constexpr const char* kImageFileExtensions[] = {"bmp", "jpe", "jpeg", "jpg", "gif", "png"};
// 1..6 for bmp, jpe, jpeg, jpg, gif, png (any case); -1 otherwise.
int IsImageFileExt(const char* path);

// Records an undo step on the active movie document; 0 when none did.
int AddHistory(int captionId);
// The next element id of the current movie; 0 after the last one
// (0xEFFFFFFF) or without a movie.
uint32_t NewSymbolId();
// The workspace's line and fill as style ids of the current movie (or the
// default tables when no movie is open); 0 for no line or no fill.
int GetCurrentLineStyleId();
int GetCurrentFillStyleId();
void GoToFrame(int n);
void InvalidateTextInstances(int textId);
// Drops the cached displays of every element that shows the shape (one of
// the shapes), directly or through symbols nested to any depth.
void InvalidateShapeInstances(int shapeId);
void InvalidateShapeInstances(const std::set<int>& shapeIds);
// The same for a shape whose outline or fill was edited in place: a shape
// of the movie's list by its id; one that an element holds of its own, and
// an unknown one, by dropping the current timeline's displays.
void InvalidateEditedShape(const CShapeModel* shape);
