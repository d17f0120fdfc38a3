// The floor of the start-up benchmark: the library opening one empty frame of a given size.
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>

#include <cstdlib>

class FloorApp : public wxApp {
public:
    bool OnInit() override
    {
        int width = argc > 2 ? std::atoi(argv[1].c_str()) : 400;
        int height = argc > 2 ? std::atoi(argv[2].c_str()) : 300;
        wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Floor", wxDefaultPosition, wxSize(width, height));
        frame->Bind(wxEVT_PAINT, [frame](wxPaintEvent&) { wxPaintDC dc(frame); });
        frame->Show(true);
        return true;
    }
};

wxIMPLEMENT_APP(FloorApp);
